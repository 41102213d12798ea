#include "Vorna/Utilities/FileSystem.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Platform/ProcessHelper.h"

#include <fmt/format.h>

#include <optional>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

enum class DialogKind
{
	OpenFile,
	OpenFolder,
	SaveFile
};

struct DialogRequest
{
	DialogKind Kind = DialogKind::OpenFile;
	std::initializer_list<FileSystem::FileDialogFilterItem> Filters;
	fs::path DefaultFolder;
};

// "png,jpg" becomes { "*.png", "*.jpg" }.
std::vector<std::string> FilterPatterns(const char* spec)
{
	std::vector<std::string> patterns;
	std::string_view rest = spec ? spec : "";
	while (!rest.empty())
	{
		const size_t comma = rest.find(',');
		const std::string_view extension = rest.substr(0, comma);
		if (!extension.empty())
			patterns.push_back(fmt::format("*.{}", extension));
		rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
	}
	return patterns;
}

std::vector<std::string> ZenityArguments(const DialogRequest& request)
{
	std::vector<std::string> arguments = { "--file-selection" };
	if (request.Kind == DialogKind::OpenFolder)
		arguments.push_back("--directory");
	if (request.Kind == DialogKind::SaveFile)
		arguments.push_back("--save");
	// The trailing separator makes zenity open inside the folder rather than select it.
	if (!request.DefaultFolder.empty())
		arguments.push_back(fmt::format("--filename={}/", request.DefaultFolder.string()));
	for (const FileSystem::FileDialogFilterItem& filter : request.Filters)
		arguments.push_back(fmt::format("--file-filter={} | {}", filter.Name, fmt::join(FilterPatterns(filter.Spec), " ")));
	return arguments;
}

std::vector<std::string> KdialogArguments(const DialogRequest& request)
{
	static constexpr const char* Modes[] = { "--getopenfilename", "--getexistingdirectory", "--getsavefilename" };
	std::vector<std::string> arguments = { Modes[int(request.Kind)], request.DefaultFolder.empty() ? "." : request.DefaultFolder.string() };
	if (request.Kind != DialogKind::OpenFolder && request.Filters.size() > 0)
	{
		std::vector<std::string> filters;
		for (const FileSystem::FileDialogFilterItem& filter : request.Filters)
			filters.push_back(fmt::format("{}|{}", fmt::join(FilterPatterns(filter.Spec), " "), filter.Name));
		arguments.push_back(fmt::format("{}", fmt::join(filters, "\n")));
	}
	return arguments;
}

// Runs one dialog program: the chosen path, an empty string when the user cancelled, or nullopt
// when the program could not be started.
std::optional<std::string> RunDialog(const std::string& program, std::vector<std::string> arguments)
{
	ProcessInfo info;
	info.FilePath = program;
	info.Arguments = std::move(arguments);
	info.RedirectOutput = true;
	const UUID process = ProcessHelper::StartProcess(info);
	if (process == 0)
		return std::nullopt;

	ProcessResult result = ProcessHelper::WaitProcess(process);
	if (result.ExitCode != 0)
		return std::string();
	// Diagnostics the toolkit prints go to the same pipe before the answer; the path is the last line.
	std::string& output = result.Output;
	while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
		output.pop_back();
	return output.substr(output.rfind('\n') + 1);
}

std::string ShowDialog(const DialogRequest& request)
{
	if (!Platform::HasEnvironmentVariable("DISPLAY") && !Platform::HasEnvironmentVariable("WAYLAND_DISPLAY"))
	{
		VN_CORE_WARN_TAG("FileSystem", "No display for a file dialog; treated as cancelled");
		return {};
	}
	if (std::optional<std::string> chosen = RunDialog("zenity", ZenityArguments(request)))
		return *chosen;
	if (std::optional<std::string> chosen = RunDialog("kdialog", KdialogArguments(request)))
		return *chosen;
	VN_CORE_WARN_TAG("FileSystem", "Neither zenity nor kdialog could be started for a file dialog; treated as cancelled");
	return {};
}

fs::path DefaultFolderFrom(const char* initialFolder)
{
	if (!initialFolder || initialFolder[0] == '\0')
		return {};
	const fs::path nearest = FileSystem::GetNearestExistingFolder(initialFolder);
	return nearest.empty() ? fs::path(initialFolder) : nearest;
}

} // namespace

std::string FileSystem::OpenFileDialog(std::initializer_list<FileDialogFilterItem> filters)
{
	return ShowDialog({ DialogKind::OpenFile, filters, {} });
}

std::string FileSystem::OpenFolderDialog(const char* initialFolder)
{
	return ShowDialog({ DialogKind::OpenFolder, {}, DefaultFolderFrom(initialFolder) });
}

std::string FileSystem::SaveFileDialog(std::initializer_list<FileDialogFilterItem> filters, const char* initialFolder)
{
	return ShowDialog({ DialogKind::SaveFile, filters, DefaultFolderFrom(initialFolder) });
}

} // namespace Vorna
