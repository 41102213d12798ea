#include "Vorna/Utilities/StringUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <numeric>
#include <regex>

namespace Vorna::Utils {

namespace {

// ASCII only: bytes of 0x80 and above are neither letters, digits nor cased.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char FoldLower(char c) { return IsUpper(c) ? char(c - 'A' + 'a') : c; }
char FoldUpper(char c) { return IsLower(c) ? char(c - 'a' + 'A') : c; }

bool EqualFolded(char a, char b) { return FoldLower(a) == FoldLower(b); }

} // namespace

} // namespace Vorna::Utils

namespace Vorna::Utils::String {

namespace {

// Splits at runs of whitespace, keeping an empty word for a run at either end.
std::vector<std::string_view> SplitWords(std::string_view text)
{
	std::vector<std::string_view> words;
	size_t start = 0;
	for (;;)
	{
		const size_t end = text.find_first_of(WHITESPACE, start);
		words.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
		if (end == std::string_view::npos)
			return words;
		start = text.find_first_not_of(WHITESPACE, end);
		if (start == std::string_view::npos)
		{
			words.emplace_back();
			return words;
		}
	}
}

bool IsReservedDeviceName(std::string_view name)
{
	static constexpr std::array<std::string_view, 22> s_Reserved = {
		"CON", "PRN", "AUX", "NUL",
		"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
		"LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
	};
	const std::string stem = ToUpperCopy(name.substr(0, name.find('.')));
	return std::find(s_Reserved.begin(), s_Reserved.end(), stem) != s_Reserved.end();
}

} // namespace

bool IsMatchingSearch(const std::string& item, std::string_view query, bool caseSensitive, bool stripSpaces, bool underscoresAsSpaces)
{
	if (query.empty())
		return true;
	if (item.empty())
		return false;

	std::string workingItem = item;
	if (underscoresAsSpaces)
		std::replace(workingItem.begin(), workingItem.end(), '_', ' ');
	std::string workingQuery(query);
	if (stripSpaces)
	{
		Erase(workingItem, " ");
		Erase(workingQuery, " ");
	}
	if (!caseSensitive)
	{
		ToLower(workingItem);
		ToLower(workingQuery);
	}

	if (workingQuery.find(' ') != std::string::npos)
	{
		const std::vector<std::string_view> words = SplitWords(workingQuery);
		return std::all_of(words.begin(), words.end(), [&](std::string_view word) {
			return !word.empty() && workingItem.find(word) != std::string::npos;
		});
	}
	return workingItem.find(workingQuery) != std::string::npos;
}

std::string& ToLower(std::string& text)
{
	std::transform(text.begin(), text.end(), text.begin(), FoldLower);
	return text;
}

std::string& ToUpper(std::string& text)
{
	std::transform(text.begin(), text.end(), text.begin(), FoldUpper);
	return text;
}

std::string ToLowerCopy(std::string_view text)
{
	std::string copy(text);
	return ToLower(copy);
}

std::string ToUpperCopy(std::string_view text)
{
	std::string copy(text);
	return ToUpper(copy);
}

std::string ToValidCSharpNamespace(std::string_view text)
{
	std::string result;
	bool startsWord = true;
	for (const char c : text)
	{
		if (!IsLetter(c) && !IsDigit(c))
		{
			startsWord = true;
			continue;
		}
		result.push_back(startsWord ? FoldUpper(c) : c);
		startsWord = false;
	}
	if (result.empty() || IsDigit(result.front()))
		result.insert(result.begin(), '_');
	return result;
}

bool IsValidCSharpIdentifier(std::string_view text)
{
	if (text.empty() || !(IsLetter(text.front()) || text.front() == '_'))
		return false;
	return std::all_of(text.begin() + 1, text.end(), [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
}

bool IsValidCSharpNamespace(std::string_view text)
{
	if (text.empty())
		return false;
	size_t start = 0;
	for (;;)
	{
		const size_t point = text.find('.', start);
		if (!IsValidCSharpIdentifier(text.substr(start, point == std::string_view::npos ? std::string_view::npos : point - start)))
			return false;
		if (point == std::string_view::npos)
			return true;
		start = point + 1;
	}
}

bool IsValidProjectName(std::string_view text)
{
	constexpr size_t maxLength = 128;
	if (text.empty() || text.size() > maxLength)
		return false;
	if (text.front() == '.')
		return false; // also covers "." and ".."
	if (text.back() == ' ' || text.back() == '.')
		return false;
	constexpr std::string_view forbidden = "/\\:*?\"<>|";
	const bool hasForbiddenByte = std::any_of(text.begin(), text.end(), [&](char c) {
		return (unsigned char)c < 32 || forbidden.find(c) != std::string_view::npos;
	});
	return !hasForbiddenByte && !IsReservedDeviceName(text);
}

bool IsValidSceneName(std::string_view text)
{
	if (text.empty() || text == "." || text == "..")
		return false;
	return std::none_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 32 || c == 127 || c == '/' || c == '\\'; });
}

size_t EditDistanceIgnoreCase(std::string_view a, std::string_view b)
{
	if (a.size() < b.size())
		std::swap(a, b);
	if (b.empty())
		return a.size();

	// Two rows as long as the shorter text plus one.
	std::vector<size_t> previous(b.size() + 1);
	std::vector<size_t> current(b.size() + 1);
	std::iota(previous.begin(), previous.end(), size_t(0));
	for (size_t i = 1; i <= a.size(); ++i)
	{
		current[0] = i;
		for (size_t j = 1; j <= b.size(); ++j)
		{
			const size_t substitution = previous[j - 1] + (EqualFolded(a[i - 1], b[j - 1]) ? 0 : 1);
			current[j] = std::min({ previous[j] + 1, current[j - 1] + 1, substitution });
		}
		std::swap(previous, current);
	}
	return previous[b.size()];
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part)
{
	if (part.empty())
		return false;
	return std::search(text.begin(), text.end(), part.begin(), part.end(), EqualFolded) != text.end();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
	return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), EqualFolded);
}

int CompareCase(std::string_view a, std::string_view b)
{
	const size_t length = std::min(a.size(), b.size());
	for (size_t i = 0; i < length; ++i)
	{
		const int difference = int((unsigned char)FoldLower(a[i])) - int((unsigned char)FoldLower(b[i]));
		if (difference != 0)
			return difference;
	}
	return 0;
}

std::string PercentEncodeUriPath(std::string_view text)
{
	constexpr std::string_view kept = "-./_~";
	std::string result;
	result.reserve(text.size());
	for (const char c : text)
	{
		if (IsLetter(c) || IsDigit(c) || kept.find(c) != std::string_view::npos)
			result.push_back(c);
		else
			result += fmt::format("%{:02X}", (unsigned char)c);
	}
	return result;
}

void Erase(std::string& text, const char* characters)
{
	Erase(text, std::string(characters));
}

void Erase(std::string& text, const std::string& characters)
{
	std::erase_if(text, [&](char c) { return characters.find(c) != std::string::npos; });
}

std::string SubStr(const std::string& text, size_t start, size_t count)
{
	if (start >= text.size())
		return text;
	return text.substr(start, count);
}

std::string TrimWhitespace(const std::string& text)
{
	return std::string(TrimWhitespaceView(text));
}

std::string_view TrimWhitespaceView(std::string_view text)
{
	const size_t first = text.find_first_not_of(WHITESPACE);
	if (first == std::string_view::npos)
		return {};
	const size_t last = text.find_last_not_of(WHITESPACE);
	return text.substr(first, last - first + 1);
}

std::string RemoveWhitespace(const std::string& text)
{
	std::string result = text;
	Erase(result, std::string(WHITESPACE));
	return result;
}

std::string GetCurrentTimeString(bool includeDate, bool dashes)
{
	const std::time_t now = std::time(nullptr);
	std::tm local{};
	localtime_r(&now, &local);
	std::array<char, 64> buffer{};
	const size_t length = std::strftime(buffer.data(), buffer.size(), includeDate ? "%Y:%m:%d:%T" : "%T", &local);
	std::string result(buffer.data(), length);
	if (dashes)
		std::replace(result.begin(), result.end(), ':', '-');
	return result;
}

} // namespace Vorna::Utils::String

namespace Vorna::Utils {

std::vector<std::string> SplitString(std::string_view text, std::string_view delimiters)
{
	std::vector<std::string> pieces;
	size_t start = 0;
	while (start <= text.size())
	{
		const size_t found = (start == text.size() || delimiters.empty()) ? std::string_view::npos : text.find_first_of(delimiters, start);
		if (found != start)
			pieces.emplace_back(text.substr(start, found == std::string_view::npos ? std::string_view::npos : found - start));
		if (found == std::string_view::npos)
			break;
		start = found + 1;
	}
	return pieces;
}

std::vector<std::string> SplitString(std::string_view text, char delimiter)
{
	return SplitString(text, std::string_view(&delimiter, 1));
}

std::string_view GetFilename(std::string_view path)
{
	// The same as the last piece of SplitString(path, "/\\"), without copying.
	const size_t separator = path.find_last_of("/\\");
	return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string GetExtension(const std::string& path)
{
	std::vector<std::string> pieces = SplitString(path, '.');
	return pieces.size() < 2 ? std::string() : std::move(pieces.back());
}

std::string RemoveExtension(const std::string& path)
{
	return path.substr(0, path.rfind('.'));
}

std::vector<std::string> SplitStringAndKeepDelims(const std::string& text)
{
	static const std::regex s_Pattern(R"((^\W|^\w+)|(\w+)|[:()])", std::regex::ECMAScript);
	std::vector<std::string> parts;
	for (auto it = std::sregex_iterator(text.begin(), text.end(), s_Pattern); it != std::sregex_iterator(); ++it)
		parts.push_back(it->str());
	return parts;
}

std::string SplitAtUpperCase(std::string_view text, std::string_view delimiter, bool onlyBeforeLowerCase)
{
	std::string result(text);
	if (result.size() < 2)
		return result;
	// From the end, so that a delimiter inserted after a letter is what that letter sees next.
	for (size_t position = result.size() - 1; position >= 1; --position)
	{
		if (!IsUpper(result[position]))
			continue;
		const bool beforeLowerCase = position + 1 < result.size() && IsLower(result[position + 1]);
		if (!onlyBeforeLowerCase || beforeLowerCase)
			result.insert(position, delimiter);
	}
	return result;
}

std::string TemplateToParenthesis(std::string_view name)
{
	std::string result(name);
	const size_t open = result.find('<');
	if (open == std::string::npos || result.find('>') == std::string::npos)
		return result;

	size_t argument = open + 1;
	if (open >= 2 && result[open - 1] != ' ')
	{
		result.insert(open, 1, ' ');
		++argument;
	}
	if (argument < result.size())
		result[argument] = FoldUpper(result[argument]);
	std::replace(result.begin(), result.end(), '<', '(');
	std::replace(result.begin(), result.end(), '>', ')');
	return result;
}

std::string CreateUserFriendlyTypeName(std::string_view typeName)
{
	const size_t colon = typeName.rfind(':');
	const std::string_view name = colon == std::string_view::npos ? typeName : typeName.substr(colon + 1);
	return TemplateToParenthesis(SplitAtUpperCase(name, " ", true));
}

std::string BytesToString(uint64_t bytes)
{
	constexpr uint64_t kilobyte = 1024;
	constexpr uint64_t megabyte = kilobyte * 1024;
	constexpr uint64_t gigabyte = megabyte * 1024;

	std::array<char, 32> buffer{};
	if (bytes >= gigabyte)
		std::snprintf(buffer.data(), buffer.size(), "%.2f GB", double(float(double(bytes) / double(gigabyte))));
	else if (bytes >= megabyte)
		std::snprintf(buffer.data(), buffer.size(), "%.2f MB", double(float(double(bytes) / double(megabyte))));
	else if (bytes < kilobyte)
		std::snprintf(buffer.data(), buffer.size(), "%.2f bytes", double(bytes));
	else
		std::snprintf(buffer.data(), buffer.size(), "%.2f KB", double(float(double(bytes) / double(kilobyte))));
	return buffer.data();
}

std::string DurationToString(double seconds)
{
	const int64_t minutes = int64_t(seconds / 60.0);
	const double rest = seconds - double(minutes) * 60.0;
	const int64_t wholeSeconds = int64_t(rest);
	const int64_t milliseconds = int64_t((rest - double(wholeSeconds)) * 1000.0);
	return fmt::format("{}:{:02}.{:03}", minutes, wholeSeconds, milliseconds);
}

int32_t SkipBOM(std::istream& stream)
{
	std::array<char, 3> head{};
	stream.seekg(0, std::ios::beg);
	stream.read(head.data(), head.size());
	if (stream.gcount() == 3 && (unsigned char)head[0] == 0xEF && (unsigned char)head[1] == 0xBB && (unsigned char)head[2] == 0xBF)
		return 3;
	stream.clear();
	stream.seekg(0, std::ios::beg);
	return 0;
}

std::string ReadFileAndSkipBOM(const std::filesystem::path& path)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		return {};
	std::string result = "\t";
	SkipBOM(stream);
	result.append(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	return result;
}

} // namespace Vorna::Utils
