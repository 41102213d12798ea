#include "AgentBridge/Tools/ProjectFileAccess.h"

#include "Vorna/Project/Project.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace Vorna {

namespace {

constexpr std::array<std::string_view, 8> CheckedSourceExtensions = { ".cs", ".lua", ".py", ".js", ".cpp", ".ts", ".h", ".hpp" };

constexpr std::string_view JsonStructureText =
	" source file. Looks like you serialized a JSON/dict structure instead of writing the raw file text. Pass the literal file content as "
	"a string. Example for a C# script:\n  \"using Vorna;\\n\\nnamespace Sandbox\\n{\\n    public class Foo : Entity { ... }\\n}\"\nNote "
	"that \\n inside a JSON string becomes a real newline in the written file.";

constexpr std::string_view DoubleEscapeText =
	"ERROR: write_file content contains literal \"\\n\" characters but no real newlines. The content was double-escaped: when you write "
	"JSON, \"\\n\" inside the string becomes a real newline character in the file - you don't need to (and must not) escape it again. "
	"Pass the file content with normal escapes (single \\n in the JSON string).";

// A trailing separator leaves an empty last element that would never match a project folder.
fs::path WithoutTrailingSeparator(fs::path path)
{
	if (!path.has_filename() && path.has_relative_path())
		return path.parent_path();
	return path;
}

bool StartsWithElements(const fs::path& path, const fs::path& prefix)
{
	auto element = path.begin();
	for (const fs::path& prefixElement : prefix)
	{
		if (element == path.end() || *element != prefixElement)
			return false;
		++element;
	}
	return true;
}

} // namespace

std::string ResolveProjectPath(const std::string& filePath, fs::path& resolved)
{
	if (filePath.empty())
		return "ERROR: filePath must not be empty.";
	const Ref<Project> project = Project::GetActive();
	if (!project)
		return "ERROR: No active project; cannot resolve filePath.";

	std::error_code error;
	const fs::path root = WithoutTrailingSeparator(fs::weakly_canonical(project->GetConfig().ProjectDirectory, error));
	if (error)
		return "ERROR: Could not resolve project directory: " + error.message();

	const fs::path given(filePath);
	const fs::path candidate = WithoutTrailingSeparator(fs::weakly_canonical(given.has_root_directory() ? given : root / given, error));
	if (error)
		return "ERROR: Could not resolve filePath: " + error.message();

	if (root.empty() || !StartsWithElements(candidate, root))
		return "ERROR: filePath '" + filePath + "' resolves outside the active project directory (" + candidate.string() + ").";
	resolved = candidate;
	return {};
}

std::string ValidateSourceContent(const std::string& extension, const std::string& content)
{
	if (std::find(CheckedSourceExtensions.begin(), CheckedSourceExtensions.end(), extension) == CheckedSourceExtensions.end())
		return {};

	const size_t first = content.find_first_not_of(" \t\n\r");
	if (first == std::string::npos)
		return "ERROR: write_file content is empty after trimming whitespace.";
	const char lead = content[first];
	if (lead == '[' || lead == '{')
		return std::string("ERROR: write_file content starts with '") + lead + "', which is not valid for a " + extension + std::string(JsonStructureText);

	size_t escapePairs = 0;
	size_t lineFeeds = 0;
	for (size_t i = first; i < content.size(); ++i)
	{
		if (content[i] == '\n')
			++lineFeeds;
		else if (content[i] == '\\' && i + 1 < content.size() && (content[i + 1] == 'n' || content[i + 1] == 't'))
			++escapePairs;
	}
	if (escapePairs > 2 && lineFeeds == 0)
		return std::string(DoubleEscapeText);
	return {};
}

size_t CountOccurrences(std::string_view haystack, std::string_view needle)
{
	if (needle.empty())
		return 0;
	size_t count = 0;
	for (size_t at = haystack.find(needle); at != std::string_view::npos; at = haystack.find(needle, at + needle.size()))
		++count;
	return count;
}

} // namespace Vorna
