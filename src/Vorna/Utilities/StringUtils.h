#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Text helpers used all over the editor. Text is UTF-8 handled byte by byte; letters, digits and
// case are those of ASCII, and bytes of 0x80 and above are none of them. No function fails or logs:
// bad input gives false, an empty text or an unchanged copy. Every function may be called from any thread.

namespace Vorna::Utils::String {

// Space, line feed, carriage return, tab, form feed and vertical tab.
inline constexpr std::string_view WHITESPACE = " \n\r\t\f\v";

// Whether a search box's query matches the item. An empty query matches everything; a query with
// spaces matches when each of its words occurs in the item, in any order. stripSpaces removes the
// spaces of both first; underscoresAsSpaces reads the item's underscores as spaces.
bool IsMatchingSearch(const std::string& item, std::string_view query, bool caseSensitive = false, bool stripSpaces = false, bool underscoresAsSpaces = false);

// Folds A-Z in place and returns the same string.
std::string& ToLower(std::string& text);
std::string& ToUpper(std::string& text);
std::string ToLowerCopy(std::string_view text);
std::string ToUpperCopy(std::string_view text);

// A C# namespace made of the text's letters and digits, each word capitalised ("my robot-lab" gives
// "MyRobotLab"); an underscore goes in front when the result would be empty or start with a digit.
std::string ToValidCSharpNamespace(std::string_view text);
// Whether the text is a dotted sequence of identifiers ("Robots.Arm_2").
bool IsValidCSharpNamespace(std::string_view text);
// Whether the text is one identifier: a letter or underscore, then letters, digits or underscores.
bool IsValidCSharpIdentifier(std::string_view text);
// Whether the text may name a project folder on every desktop system: 1 to 128 bytes, no leading
// point, no trailing space or point, no control or reserved path character, no device name.
bool IsValidProjectName(std::string_view text);
// Whether the text may name a scene file inside a project's scene folder: not empty, not "." or
// "..", and no path separator or control character, so the file stays in that folder.
bool IsValidSceneName(std::string_view text);

// The Levenshtein distance with A-Z folded to a-z.
size_t EditDistanceIgnoreCase(std::string_view a, std::string_view b);
// Whether `part` occurs in `text`, case folded; false for an empty part.
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
// Equal lengths and equal bytes after case folding.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Three-way comparison of the first min(a, b) bytes after case folding: negative, zero or positive.
int CompareCase(std::string_view a, std::string_view b);

// Writes every byte other than letters, digits and - . / _ ~ as %XX (upper-case hexadecimal).
std::string PercentEncodeUriPath(std::string_view text);

// Removes every occurrence of each character of `characters`.
void Erase(std::string& text, const char* characters);
void Erase(std::string& text, const std::string& characters);

// At most `count` bytes from `start`; the whole text when `start` is npos or at or past the end.
std::string SubStr(const std::string& text, size_t start, size_t count = std::string::npos);
// A copy without leading and trailing WHITESPACE.
std::string TrimWhitespace(const std::string& text);
// A view without leading and trailing WHITESPACE; empty when nothing else is left.
std::string_view TrimWhitespaceView(std::string_view text);
// A copy with every WHITESPACE character removed.
std::string RemoveWhitespace(const std::string& text);

// The local time as "14:05:09", with includeDate as "2025:03:07:14:05:09"; dashes turns every
// colon into a minus sign.
std::string GetCurrentTimeString(bool includeDate = false, bool dashes = false);

} // namespace Vorna::Utils::String

namespace Vorna::Utils {

// The pieces between delimiter characters. Leading delimiters and runs give no empty pieces, but
// the text after a trailing delimiter is an empty last piece, and an empty text gives one empty piece.
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiters);
std::vector<std::string> SplitString(std::string_view text, char delimiter);

// The text after the last slash or backslash, as a view into `path`.
std::string_view GetFilename(std::string_view path);
// The last of the point-separated pieces when there are at least two ("a.tar.gz" gives "gz"),
// otherwise empty ("readme", ".hidden", "file.").
std::string GetExtension(const std::string& path);
// The text before the last point; the whole text when it has none.
std::string RemoveExtension(const std::string& path);

// The words, colons and parentheses of the text in order, with a leading non-word character kept:
// "Foo(Bar: Baz)" gives Foo ( Bar : Baz ).
std::vector<std::string> SplitStringAndKeepDelims(const std::string& text);

// Inserts `delimiter` before upper-case letters (never before the first byte); with
// onlyBeforeLowerCase, only before an upper-case letter followed by a lower-case one, so acronyms
// stay together ("GPUTimer" gives "GPU Timer").
std::string SplitAtUpperCase(std::string_view text, std::string_view delimiter = " ", bool onlyBeforeLowerCase = true);
// A display name for a type: the namespaces dropped, words split, template arguments in
// parentheses ("Vorna::SoundGraph::Add<float>" gives "Add (Float)").
std::string CreateUserFriendlyTypeName(std::string_view typeName);
// "Add<float>" gives "Add (Float)"; a name without both angle brackets is returned unchanged.
std::string TemplateToParenthesis(std::string_view name);

// The byte count with a unit and two decimals: "1023.00 bytes", "1.50 KB", "3.50 MB", "5.00 GB".
std::string BytesToString(uint64_t bytes);
// Minutes, colon, two-digit seconds, point, three-digit milliseconds (truncated): 65.5 gives "1:05.500".
std::string DurationToString(double seconds);

// Positions the stream after a UTF-8 byte order mark and returns 3, or at the start and returns 0.
int32_t SkipBOM(std::istream& stream);
// One tab character followed by the file's content without its byte order mark; empty when the
// file cannot be opened.
std::string ReadFileAndSkipBOM(const std::filesystem::path& path);

} // namespace Vorna::Utils
