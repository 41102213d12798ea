#include "Vorna/Utilities/CSharpNames.h"

#include <algorithm>
#include <array>

namespace Vorna::CSharpNames {

namespace {

// C#'s reserved keywords, sorted for the binary search.
constexpr std::array<std::string_view, 77> s_Keywords = {
	"abstract", "as", "base", "bool", "break", "byte", "case", "catch", "char", "checked", "class", "const",
	"continue", "decimal", "default", "delegate", "do", "double", "else", "enum", "event", "explicit", "extern",
	"false", "finally", "fixed", "float", "for", "foreach", "goto", "if", "implicit", "in", "int", "interface",
	"internal", "is", "lock", "long", "namespace", "new", "null", "object", "operator", "out", "override",
	"params", "private", "protected", "public", "readonly", "ref", "return", "sbyte", "sealed", "short",
	"sizeof", "stackalloc", "static", "string", "struct", "switch", "this", "throw", "true", "try", "typeof",
	"uint", "ulong", "unchecked", "unsafe", "ushort", "using", "virtual", "void", "volatile", "while",
};

bool IsLetter(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

} // namespace

bool IsIdentifier(std::string_view name)
{
	static_assert(std::ranges::is_sorted(s_Keywords));
	if (name.empty() || !IsLetter(name.front()))
		return false;
	if (!std::ranges::all_of(name, [](char c) { return IsLetter(c) || IsDigit(c); }))
		return false;
	return !std::ranges::binary_search(s_Keywords, name);
}

bool IsNamespace(std::string_view name)
{
	size_t start = 0;
	while (true)
	{
		const size_t dot = name.find('.', start);
		if (!IsIdentifier(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
			return false;
		if (dot == std::string_view::npos)
			return true;
		start = dot + 1;
	}
}

} // namespace Vorna::CSharpNames
