#include "AgentBridge/SceneTools/ScriptCreationTools.h"

#include "AgentBridge/Tools/AgentHelpers.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/ScriptFileAsset.h"
#include "Vorna/Asset/ScriptFileSerializer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Script/ScriptBuilder.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/CSharpNames.h"
#include "Vorna/Utilities/FileSystem.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SourcePattern = "Source/**.cs";
constexpr const char* TemplateFailureSuffix =
	" (script file was created with the default Entity stub; template substitution failed afterwards).";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The refusal of a class name that cannot be used as given; empty when it can.
std::string CheckClassName(const std::string& name)
{
	if (name.empty())
		return "ERROR: Invalid name - must not contain path separators (/ \\ ..)";
	if (!IsAsciiLetter(name.front()) && name.front() != '_')
		return "ERROR: Script name must start with a letter or underscore";
	const auto bad = std::ranges::find_if(name, [](char c) { return !IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_'; });
	if (bad != name.end())
		return "ERROR: Script name can only contain letters, numbers, and underscores. Invalid character: '" + std::string(1, *bad) + "'";
	return {};
}

// The path's elements after weak canonicalisation, without the empty element a trailing
// separator leaves.
std::vector<fs::path> CanonicalElements(const fs::path& path)
{
	std::error_code error;
	fs::path canonical = fs::weakly_canonical(path, error);
	if (error)
		canonical = fs::absolute(path, error).lexically_normal();
	std::vector<fs::path> elements(canonical.begin(), canonical.end());
	if (!elements.empty() && elements.back().empty())
		elements.pop_back();
	return elements;
}

// Whether `folder` is `root` or lies below it, with links and ".." resolved first, so that a
// folder a project file names cannot send new files elsewhere on the disk.
bool IsInsideFolder(const fs::path& folder, const fs::path& root)
{
	const std::vector<fs::path> folderElements = CanonicalElements(folder);
	const std::vector<fs::path> rootElements = CanonicalElements(root);
	return folderElements.size() >= rootElements.size() && std::equal(rootElements.begin(), rootElements.end(), folderElements.begin());
}

// The first line of the project's premake5.lua naming the scripts' file pattern in quotes, and
// the folder it names relative to the project folder ("Assets/Scripts/Source").
struct PremakeSourceLine
{
	std::string Line;
	fs::path Folder;
};

std::optional<PremakeSourceLine> FindPremakeSourceLine(const fs::path& premakeFile)
{
	std::ifstream stream(premakeFile);
	std::string line;
	while (stream && std::getline(stream, line))
	{
		const size_t pattern = line.find(SourcePattern);
		if (pattern == std::string::npos || pattern == 0)
			continue;
		const size_t quote = line.rfind('"', pattern - 1);
		if (quote == std::string::npos)
			continue;
		const size_t folderEnd = pattern + std::string_view("Source").size();
		return PremakeSourceLine{ line, fs::path(line.substr(quote + 1, folderEnd - quote - 1)) };
	}
	return std::nullopt;
}

// Where new scripts go: the folder premake5.lua compiles when it names one inside the project,
// else the asset folder's Scripts/Source.
fs::path FindScriptSourceFolder(const fs::path& projectFolder, const fs::path& assetDirectory)
{
	const fs::path defaultFolder = projectFolder / assetDirectory / "Scripts" / "Source";
	const std::optional<PremakeSourceLine> source = FindPremakeSourceLine(projectFolder / "premake5.lua");
	if (!source)
		return defaultFolder;
	const fs::path folder = projectFolder / source->Folder;
	if (IsInsideFolder(folder, projectFolder))
		return folder;
	VN_CORE_WARN("[ScriptCreationTools] premake5.lua line '{}' names a script folder outside the project; new scripts go to {}", source->Line,
		defaultFolder.string());
	return defaultFolder;
}

// Replaces the default body with the named agent template; the refusal (without the suffix) or
// empty on success.
std::string ApplyTemplate(const std::string& templateName, const fs::path& scriptFile, const std::string& classNamespace, const std::string& className)
{
	if (templateName.find_first_of("./\\") != std::string::npos)
		return "ERROR: templateName must be a bare stem (no slashes / dots), got '" + templateName + "'";

	const fs::path root = FileSystem::TryGetEngineRoot();
	const fs::path templateFile = root / "Resources" / "Templates" / "AgentScripts" / (templateName + ".cs");
	if (!FileSystem::Exists(templateFile))
		return "ERROR: Unknown templateName '" + templateName + "' - no file at " + templateFile.string()
			+ ". Available templates live under Resources/Templates/AgentScripts/.";
	const std::optional<std::string> templateText = FileSystem::ReadTextFile(templateFile);
	if (!templateText)
		return "ERROR: Could not open template file: " + templateFile.string();

	const std::string source = ScriptFileSerializer::FillClassTemplate(*templateText, classNamespace, className);
	if (const std::error_code error = WriteFileAtomically(scriptFile, source, MissingFolders::Fail))
	{
		VN_CORE_ERROR("[ScriptCreationTools] Could not write {}: {}", scriptFile.string(), error.message());
		return "ERROR: Could not write script file: " + scriptFile.string();
	}
	return {};
}

bool EntryExists(const fs::path& path)
{
	// A link whose target is missing is an entry too: writing through it would create a file
	// wherever it points.
	std::error_code error;
	return FileSystem::Exists(path) || fs::is_symlink(path, error);
}

} // namespace

std::string ScriptCreationTools::CreateScript(const std::string& scriptName, const std::string& namespaceName, const std::string& templateName)
{
	const Ref<Project> project = Project::GetActive();
	if (!project)
		return "ERROR: No active project";

	const std::string name = AgentHelpers::SanitizeName(scriptName);
	if (std::string refusal = CheckClassName(name); !refusal.empty())
		return refusal;

	const ProjectConfig& config = project->GetConfig();
	const std::string classNamespace = namespaceName.empty() ? config.DefaultNamespace : namespaceName;
	// The namespace goes into C# source as it stands: anything but dotted identifiers could
	// break the file or put other code into it.
	if (!CSharpNames::IsNamespace(classNamespace))
		return "ERROR: Namespace must be identifiers separated by dots: '" + classNamespace + "'";

	const fs::path folder = FindScriptSourceFolder(config.ProjectDirectory, config.AssetDirectory);
	FileSystem::CreateDirectory(folder);
	const fs::path scriptFile = folder / (name + ".cs");
	if (EntryExists(scriptFile))
		return "ERROR: Script file already exists: " + scriptFile.string();

	const Ref<EditorAssetManager> assets = Project::GetEditorAssetManager();
	if (!assets)
		return "ERROR: Failed to create script asset";
	const bool wasRegistered = assets->GetAssetHandleFromFilePath(scriptFile) != 0;
	const Ref<ScriptFileAsset> asset = assets->CreateOrReplaceAsset<ScriptFileAsset>(scriptFile, classNamespace.c_str(), name.c_str());
	if (!asset)
		return "ERROR: Failed to create script asset";
	if (!FileSystem::Exists(scriptFile))
	{
		// An entry for a file that was never written would only stand in the way of a retry.
		if (!wasRegistered)
			assets->OnAssetDeleted(asset->Handle);
		return "ERROR: Could not write default script body: " + scriptFile.string();
	}

	if (!templateName.empty())
	{
		if (const std::string refusal = ApplyTemplate(templateName, scriptFile, classNamespace, name); !refusal.empty())
			return refusal + TemplateFailureSuffix;
	}

	ScriptBuilder::RegenerateProjectScriptSolution(config.ProjectDirectory);

	std::string reply = "SUCCESS: Created script '" + classNamespace + "." + name + "' at " + scriptFile.string();
	if (!templateName.empty())
		reply += "\nApplied template: " + templateName;
	reply += "\nNote: Build the C# project (Tools > Build C# Assembly) to use this script.";
	return reply;
}

} // namespace Vorna
