#include "AgentBridge/Agent/ScriptTypeReport.h"

#include "AgentBridge/SceneTools/DocsQueryTools.h"

#include <array>
#include <ostream>
#include <string_view>
#include <vector>

namespace Vorna {

namespace {

const char* AccessibilityKeyword(ReflectedAccessibility accessibility)
{
	switch (accessibility)
	{
	case 0: return "public";
	case 2: return "protected";
	case 3: return "internal";
	case 4: return "protected internal";
	case 5: return "private protected";
	default: return "private";
	}
}

// Lower is more open.
int OpennessRank(ReflectedAccessibility accessibility)
{
	switch (accessibility)
	{
	case 0: return 0;
	case 4: return 1;
	case 3: return 2;
	case 2: return 3;
	case 5: return 4;
	default: return 5;
	}
}

// Compiler-made members (backing fields, lambdas' closures) are no part of the surface.
bool IsUserMemberName(std::string_view name) { return name.find('<') == std::string_view::npos && name.find("k__BackingField") == std::string_view::npos; }

bool IsUserMethodName(std::string_view name)
{
	if (!IsUserMemberName(name))
		return false;
	for (std::string_view prefix : { "get_", "set_", "add_", "remove_", "op_" })
		if (name.starts_with(prefix))
			return false;
	return true;
}

std::string MemberTypeName(const ReflectedTypeName& type)
{
	std::string name = PrettyTypeName(type);
	return name.empty() ? "?" : name;
}

// Writes one fenced section of the members that pass; false when none did.
template <typename Member, typename Filter, typename Line>
bool WriteSection(std::ostream& out, const char* title, const std::vector<Member>& members, Filter passes, Line line)
{
	bool wrote = false;
	for (const Member& member : members)
	{
		if (!passes(member))
			continue;
		if (!wrote)
			out << title << ":\n```cs\n";
		wrote = true;
		out << line(member) << "\n";
	}
	if (wrote)
		out << "```\n\n";
	return wrote;
}

std::string PropertyLine(const ReflectedProperty& property)
{
	const ReflectedAccessibility effective = EffectivePropertyAccessibility(property);
	const auto accessor = [&](ReflectedAccessibility accessibility, const char* word) {
		return (accessibility != effective ? std::string(AccessibilityKeyword(accessibility)) + " " : std::string()) + word;
	};
	std::string line = (property.IsStatic ? "static " : "") + MemberTypeName(property.Type) + " " + property.Name + " { ";
	if (property.HasGetter)
		line += accessor(property.GetterAccessibility, "get; ");
	if (property.HasSetter)
		line += accessor(property.SetterAccessibility, "set; ");
	return line + "}";
}

std::string JoinMissing(const std::vector<const char*>& names)
{
	if (names.size() == 2)
		return std::string(names[0]) + " or " + names[1];
	std::string joined;
	for (size_t i = 0; i < names.size(); ++i)
		joined += (i == 0 ? "" : (i + 1 == names.size() ? ", or " : ", ")) + std::string(names[i]);
	return joined;
}

} // namespace

const std::unordered_map<std::string, std::string>& PrimitiveTypeAliases()
{
	static const std::unordered_map<std::string, std::string> s_Aliases = {
		{ "System.Void", "void" }, { "System.Boolean", "bool" }, { "System.Byte", "byte" }, { "System.SByte", "sbyte" },
		{ "System.Int16", "short" }, { "System.UInt16", "ushort" }, { "System.Int32", "int" }, { "System.UInt32", "uint" },
		{ "System.Int64", "long" }, { "System.UInt64", "ulong" }, { "System.Single", "float" }, { "System.Double", "double" },
		{ "System.Char", "char" }, { "System.String", "string" }, { "System.Object", "object" },
	};
	return s_Aliases;
}

std::string ShortenTypeName(const std::string& fullName)
{
	const auto& aliases = PrimitiveTypeAliases();
	if (const auto alias = aliases.find(fullName); alias != aliases.end())
		return alias->second;
	if (fullName.size() > 5 && fullName.starts_with("Vorna."))
		return fullName.substr(6);
	return fullName;
}

std::string PrettyTypeName(const ReflectedTypeName& type)
{
	if (!type.Valid)
		return {};
	if (type.IsSZArray)
		return ShortenTypeName(type.ElementFullName.empty() ? "?" : type.ElementFullName) + "[]";
	return ShortenTypeName(type.FullName.empty() ? "?" : type.FullName);
}

ReflectedAccessibility EffectivePropertyAccessibility(const ReflectedProperty& property)
{
	if (!property.HasGetter && !property.HasSetter)
		return 1;
	if (!property.HasSetter)
		return property.GetterAccessibility;
	if (!property.HasGetter)
		return property.SetterAccessibility;
	return OpennessRank(property.SetterAccessibility) < OpennessRank(property.GetterAccessibility) ? property.SetterAccessibility
																									 : property.GetterAccessibility;
}

void BuildTypeReport(const ReflectedType& type, std::ostream& out)
{
	out << "Type: `" << type.FullName << "`\n";
	if (type.Base.Valid && !type.Base.FullName.empty() && type.Base.FullName != "System.Object")
		out << "Base: `" << type.Base.FullName << "` (call inspect_script_api(\"" << type.Base.FullName << "\") for inherited members)\n";
	out << "\n";

	std::vector<const char*> missing;
	const auto section = [&](bool wrote, const char* name) {
		if (!wrote)
			missing.push_back(name);
	};
	section(WriteSection(out, "Constructors (public)", type.Constructors, [](const auto& c) { return c.Accessibility == 0; },
				[](const auto& c) { return c.FriendlyName; }),
		"constructors");
	section(WriteSection(out, "Methods (public)", type.Methods, [](const auto& m) { return m.Accessibility == 0 && IsUserMethodName(m.Name); },
				[](const ReflectedMethod& m) {
					std::string line = MemberTypeName(m.ReturnType) + " " + m.Name + "(";
					for (size_t i = 0; i < m.ParameterTypes.size(); ++i)
						line += (i == 0 ? "" : ", ") + MemberTypeName(m.ParameterTypes[i]);
					return line + ")";
				}),
		"methods");
	section(WriteSection(out, "Properties (public)", type.Properties,
				[](const auto& p) { return EffectivePropertyAccessibility(p) == 0 && IsUserMemberName(p.Name); }, PropertyLine),
		"properties");
	section(WriteSection(out, "Fields (public)", type.Fields, [](const auto& f) { return f.Accessibility == 0 && IsUserMemberName(f.Name); },
				[](const ReflectedField& f) {
					const std::string modifiers = f.IsLiteral ? "const " : std::string(f.IsStatic ? "static " : "") + (f.IsInitOnly ? "readonly " : "");
					return modifiers + MemberTypeName(f.Type) + " " + f.Name;
				}),
		"fields");
	section(WriteSection(out, "Events (public)", type.Events, [](const auto& e) { return e.Accessibility == 0; }, [](const auto& e) { return e.FriendlyName; }),
		"events");
	section(WriteSection(out, "Nested types", type.NestedTypes, [](const ReflectedTypeName& t) { return t.Valid; }, PrettyTypeName), "nested types");

	if (!missing.empty())
		out << "(No public " << JoinMissing(missing) << " present.)\n";
	if (DocsQueryTools::HasDoc(type.FullName))
		out << "For prose docs/usage, call read_doc(\"" << type.FullName << "\").\n";
}

} // namespace Vorna
