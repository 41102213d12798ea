// The agent's plain-text access to the open project's files. These operations run on the calling
// thread (the main thread in the editor) and touch no member of the interface object.

#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/Tools/ProjectFileAccess.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace Vorna {

namespace {

// Larger files are refused rather than pulled into memory on the main thread.
constexpr uintmax_t MaxReadableFileSize = 16u * 1024u * 1024u;
// A NUL byte this early marks a binary file, whose bytes mean nothing to an agent as text.
constexpr size_t BinaryProbeSize = 8 * 1024;

struct FenceLanguage
{
	std::string_view Extension;
	std::string_view Word;
};

constexpr std::array<FenceLanguage, 30> FenceLanguages = { {
	{ "cs", "cs" }, { "csx", "cs" },
	{ "json", "json" }, { "vnr", "json" }, { "vns", "json" }, { "vnmat", "json" }, { "vnanim", "json" }, { "vnfont", "json" }, { "vnprefab", "json" },
	{ "yaml", "yaml" }, { "yml", "yaml" },
	{ "lua", "lua" },
	{ "py", "python" },
	{ "cpp", "cpp" }, { "cc", "cpp" }, { "cxx", "cpp" }, { "c", "cpp" }, { "h", "cpp" }, { "hpp", "cpp" }, { "hxx", "cpp" }, { "inl", "cpp" },
	{ "glsl", "glsl" }, { "vert", "glsl" }, { "frag", "glsl" }, { "comp", "glsl" }, { "geom", "glsl" }, { "tese", "glsl" }, { "tesc", "glsl" },
	{ "hlsl", "hlsl" },
	{ "toml", "toml" },
} };

std::string LowerExtension(const fs::path& path)
{
	std::string extension = path.extension().string();
	std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
	return extension;
}

// The word after the opening fence; empty for Markdown, which is shown without a fence.
std::string_view FenceWord(const fs::path& path)
{
	const std::string extension = LowerExtension(path);
	const std::string_view bare = extension.empty() ? std::string_view() : std::string_view(extension).substr(1);
	if (bare == "md")
		return {};
	for (const FenceLanguage& language : FenceLanguages)
		if (language.Extension == bare)
			return language.Word;
	return "text";
}

// Lines [First, Last] of a file, read in one pass that keeps only the window's bytes.
struct LineWindow
{
	std::string Body;
	int64_t LineCount = 0;
	bool Binary = false;
};

LineWindow ReadLineWindow(std::ifstream& in, int64_t first, int64_t last)
{
	LineWindow window;
	std::vector<char> chunk(64 * 1024);
	int64_t line = 1;
	bool probing = true;
	bool endsWithLineFeed = true; // true for an empty file: it has no line to count
	while (in)
	{
		in.read(chunk.data(), static_cast<std::streamsize>(probing ? BinaryProbeSize : chunk.size()));
		const size_t size = static_cast<size_t>(in.gcount());
		if (size == 0)
			break;
		const std::string_view bytes(chunk.data(), size);
		if (probing && bytes.find('\0') != std::string_view::npos)
		{
			window.Binary = true;
			return window;
		}
		probing = false;

		size_t at = 0;
		while (at < size)
		{
			const size_t feed = bytes.find('\n', at);
			const size_t end = feed == std::string_view::npos ? size : feed + 1;
			if (line >= first && line <= last)
				window.Body.append(bytes.substr(at, end - at));
			if (feed != std::string_view::npos)
				++line;
			at = end;
		}
		endsWithLineFeed = bytes.back() == '\n';
	}
	window.LineCount = line - 1 + (endsWithLineFeed ? 0 : 1);
	return window;
}

// The path resolved once more just before writing, so a link made since the first check cannot
// carry the write outside the project; folders are created only on a path that stays inside.
std::string WriteInsideProject(const fs::path& accepted, std::string_view bytes)
{
	const std::string failure = "ERROR: Could not write to file: " + accepted.string();
	std::error_code error;
	fs::create_directories(accepted.parent_path(), error);
	if (error)
		return failure;

	fs::path target;
	if (const std::string refused = ResolveProjectPath(accepted.string(), target); !refused.empty())
		return refused;
	if (WriteFileAtomically(target, bytes, MissingFolders::Fail))
		return failure;
	return {};
}

} // namespace

std::string VornaAgentInterface::ReadFile(const std::string& filePath, int offset, int lineLimit)
{
	fs::path path(filePath);
	if (!path.has_root_directory())
	{
		const Ref<Project> project = Project::GetActive();
		if (!project)
			return "ERROR: No active project; cannot resolve filePath.";
		path = project->GetConfig().ProjectDirectory / path;
	}

	std::error_code error;
	const fs::file_status status = fs::status(path, error);
	if (status.type() == fs::file_type::not_found)
		return "NOT_FOUND: " + path.string();
	if (status.type() == fs::file_type::directory)
		return "IS_DIRECTORY: " + path.string() +
			" is a directory, not a file. Use search_assets (for project assets) or search_docs (for agent docs) to enumerate contents.";
	const uintmax_t size = fs::file_size(path, error);
	if (!error && size > MaxReadableFileSize)
		return "ERROR: File too large to read (" + std::to_string(size) + " bytes; the limit is 16 MiB): " + path.string();

	std::ifstream in(path, std::ios::binary);
	if (error || !in)
		return "ERROR: Could not open file: " + path.string();

	const int64_t start = std::max(offset, 1);
	const int64_t limit = std::max(lineLimit, 1);
	const LineWindow window = ReadLineWindow(in, start, start + limit - 1);
	if (window.Binary)
		return "ERROR: Binary file, not shown as text: " + path.string();
	if (in.bad())
		return "ERROR: Could not read file: " + path.string();

	const int64_t end = std::min(start + limit - 1, window.LineCount);
	std::string text;
	if (window.LineCount < start && window.LineCount > 0)
		text = "Lines 0-0 of " + std::to_string(window.LineCount) + " (offset past end of file)\n";
	else if (window.LineCount > 0 && !(start == 1 && end == window.LineCount))
		text = "Lines " + std::to_string(start) + "-" + std::to_string(end) + " of " + std::to_string(window.LineCount) + "\n";

	const std::string_view word = FenceWord(path);
	if (word.empty())
		return text + window.Body;
	text += "```";
	text += word;
	text += '\n';
	text += window.Body;
	if (text.back() != '\n')
		text += '\n';
	return text + "```";
}

std::string VornaAgentInterface::WriteFile(const std::string& filePath, const std::string& content)
{
	fs::path accepted;
	if (std::string refused = ResolveProjectPath(filePath, accepted); !refused.empty())
		return refused;
	if (std::string invalid = ValidateSourceContent(LowerExtension(accepted), content); !invalid.empty())
		return invalid;
	if (std::string failed = WriteInsideProject(accepted, content); !failed.empty())
		return failed;
	return "SUCCESS: Written " + std::to_string(content.size()) + " bytes to " + accepted.string();
}

std::string VornaAgentInterface::EditFile(const std::string& filePath, const std::string& oldString, const std::string& newString, bool replaceAll)
{
	if (oldString.empty())
		return "ERROR: edit_file oldString must not be empty.";
	if (oldString == newString)
		return "ERROR: edit_file oldString and newString must differ.";

	fs::path accepted;
	if (std::string refused = ResolveProjectPath(filePath, accepted); !refused.empty())
		return refused;
	std::error_code error;
	const fs::file_status status = fs::status(accepted, error);
	if (status.type() == fs::file_type::not_found)
		return "NOT_FOUND: " + accepted.string();
	if (status.type() == fs::file_type::directory)
		return "IS_DIRECTORY: " + accepted.string() + " is a directory; edit_file requires a file path.";

	std::ifstream in(accepted, std::ios::binary);
	if (error || !in)
		return "ERROR: Could not open file: " + accepted.string();
	std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	if (in.bad())
		return "ERROR: Could not open file: " + accepted.string();
	in.close();

	const size_t matches = CountOccurrences(text, oldString);
	if (matches == 0)
		return "ERROR: edit_file oldString not found in " + accepted.string() +
			". Use read_file to verify the exact text (whitespace, indentation, and newlines all matter).";
	if (matches > 1 && !replaceAll)
		return "ERROR: edit_file oldString matched " + std::to_string(matches) + " times in " + accepted.string() +
			". Either provide more surrounding context to make oldString unique, or pass replaceAll=true.";

	size_t replaced = 0;
	for (size_t at = text.find(oldString); at != std::string::npos; at = text.find(oldString, at + newString.size()))
	{
		text.replace(at, oldString.size(), newString);
		++replaced;
		if (!replaceAll)
			break;
	}

	if (std::string invalid = ValidateSourceContent(LowerExtension(accepted), text); !invalid.empty())
		return invalid;
	if (std::string failed = WriteInsideProject(accepted, text); !failed.empty())
		return failed;
	return "SUCCESS: Replaced " + std::to_string(replaced) + " occurrence" + (replaced == 1 ? "" : "s") + " in " + accepted.string();
}

} // namespace Vorna
