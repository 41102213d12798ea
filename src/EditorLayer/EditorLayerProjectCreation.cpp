// The editor layer's project creation: a new project from the engine's template (tokens filled
// in, asset folders, default meshes, first scene), the refresh of a project's script workspace,
// and projects made from content-vault template packs.

#include "EditorLayer/EditorLayer.h"

#include "EditorLayer/TemplateTokens.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/ContentVault/ContentVaultSystem.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Project/ProjectExportFilters.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptBuilder.h"
#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/StringUtils.h"

#include <fmt/format.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace Vorna {

namespace {

namespace fs = std::filesystem;

constexpr const char* LogTag = "EditorLayer";
constexpr const char* TemplateFolderName = "NewProjectTemplate";
constexpr const char* ScriptWorkspaceFile = "premake5.lua";
constexpr const char* ScriptProjectsBatchFile = "Win-CreateScriptProjects.bat";
constexpr const char* TemplateProjectFile = "Project.vproj";

// The asset folders every new project starts with, relative to the project folder, in creation order.
const char* const s_ProjectFolders[] = {
	"Assets/Audio",
	"Assets/Materials",
	"Assets/Meshes/Default",
	"Assets/Meshes/Default/Source",
	"Assets/Meshes/Source",
	"Assets/Scenes",
	"Assets/Scripts/Client/Source",
	"Assets/Scripts/Client/Binaries",
	"Assets/Textures",
};

std::optional<std::string> ReadText(const fs::path& path)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		return std::nullopt;
	return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Writes the text over the file; throws the file-system error a failed write amounts to.
void WriteText(const fs::path& path, const std::string& text)
{
	std::ofstream stream(path, std::ios::binary | std::ios::trunc);
	stream.write(text.data(), std::streamsize(text.size()));
	stream.close();
	if (!stream)
		throw fs::filesystem_error("cannot write the file", path, std::make_error_code(std::errc::io_error));
}

// What is missing from the engine's template and default meshes; empty when they are complete.
std::string FindMissingTemplatePart(const fs::path& resources)
{
	std::error_code error;
	const fs::path templateFolder = resources / TemplateFolderName;
	for (const char* file : { ScriptWorkspaceFile, TemplateProjectFile })
	{
		if (!fs::is_regular_file(templateFolder / file, error))
			return (templateFolder / file).string();
	}
	const fs::path meshes = resources / "Meshes" / "Default";
	if (!fs::is_directory(meshes, error))
		return meshes.string();
	return {};
}

// Reads the copied file, fills in the tokens and writes it back; a file the copy lost is an error.
void FillInTokens(const fs::path& path, const std::vector<TemplateToken>& tokens)
{
	std::optional<std::string> text = ReadText(path);
	if (!text)
		throw fs::filesystem_error("cannot read the copied template file", path, std::make_error_code(std::errc::no_such_file_or_directory));
	ApplyTemplateTokens(*text, tokens);
	WriteText(path, *text);
}

} // namespace

fs::path EditorLayer::GetResourcesFolder() const
{
	if (!m_Specification.ResourcesFolder.empty())
		return m_Specification.ResourcesFolder;
	const fs::path engineRoot = FileSystem::TryGetEngineRoot();
	return engineRoot.empty() ? fs::path() : engineRoot / "Resources";
}

bool EditorLayer::CreateProject(const std::string& name, const fs::path& parentDirectory)
{
	if (parentDirectory.empty())
		return false;
	// A name that will be refused asks nobody about unsaved changes first.
	if (!Utils::String::IsValidProjectName(name))
		return CreateProjectInternal(name, parentDirectory);
	// Asked: the answer runs the creation later, so nothing was created now.
	if (PassUnsavedChangesGate([this, name, parentDirectory] { CreateProjectInternal(name, parentDirectory); }) == UnsavedChangesDecision::Asked)
		return false;
	return CreateProjectInternal(name, parentDirectory);
}

bool EditorLayer::CreateProjectInternal(const std::string& name, const fs::path& parentDirectory)
{
	// Names come from forms and from MCP clients alike: one that leaves the parent folder, or
	// that some desktop system cannot hold, is refused before anything is written.
	if (!Utils::String::IsValidProjectName(name))
	{
		EditorAppLog::Error("Invalid project name: '{}'", name);
		return false;
	}
	const fs::path resources = GetResourcesFolder();
	if (const std::string missing = resources.empty() ? std::string("the engine's Resources folder") : FindMissingTemplatePart(resources); !missing.empty())
	{
		EditorAppLog::Error("Failed to create project: the engine installation is incomplete ({} is missing)", missing);
		return false;
	}

	const fs::path projectFolder = parentDirectory / name;
	std::error_code error;
	if (fs::symlink_status(projectFolder, error).type() != fs::file_type::not_found)
	{
		EditorAppLog::Error("Project '{}' already exists at '{}'.", name, projectFolder.string());
		return false;
	}

	try
	{
		return CreateProjectFiles(name, parentDirectory);
	}
	catch (const fs::filesystem_error& failure)
	{
		EditorAppLog::Error("Failed to create project: {}", failure.what());
		return false;
	}
}

bool EditorLayer::CreateProjectFiles(const std::string& name, const fs::path& parentDirectory)
{
	const fs::path resources = GetResourcesFolder();
	const fs::path projectFolder = parentDirectory / name;
	fs::create_directories(projectFolder);
	fs::copy(resources / TemplateFolderName, projectFolder, fs::copy_options::recursive);

	const std::vector<TemplateToken> tokens = MakeProjectTemplateTokens(name);
	ApplyTemplateTokensToTree(projectFolder, tokens);
	// The pass above filled these in already; done again by name, so that a template file whose
	// name held a token cannot leave either of them unfilled.
	FillInTokens(projectFolder / ScriptWorkspaceFile, tokens);
	FillInTokens(projectFolder / TemplateProjectFile, tokens);
	const fs::path projectFile = projectFolder / (name + ".vproj");
	fs::rename(projectFolder / TemplateProjectFile, projectFile);

	for (const char* folder : s_ProjectFolders)
		fs::create_directories(projectFolder / folder);
	const fs::path meshTarget = projectFolder / "Assets" / "Meshes" / "Default" / "Source";
	for (const fs::directory_entry& entry : fs::directory_iterator(resources / "Meshes" / "Default"))
		fs::copy(entry.path(), meshTarget / entry.path().filename(), fs::copy_options::recursive);

	m_UserPreferences->AddRecentProject({ name, "", projectFile.string(), int64_t(std::time(nullptr)) });
	WriteUserPreferences();
	ProjectExportFilters::WriteDefaultGitignoreIfMissing(projectFolder);
	ScriptBuilder::RegenerateProjectScriptSolution(projectFolder);
	Log::SetDefaultTagSettings();

	// The gate was passed before the creation began.
	if (!OpenProject(projectFile, false))
	{
		EditorAppLog::Error("Failed to open new project: {}", projectFile.string());
		return false;
	}
	CreateFirstScene();
	if (m_PanelManager)
		m_PanelManager->OnProjectChanged(Project::GetActive());
	SaveProject();
	return true;
}

void EditorLayer::CreateFirstScene()
{
	const ProjectConfig& config = Project::GetActive()->GetConfig();
	const Ref<EditorAssetManager> assetManager = Project::GetEditorAssetManager();
	if (config.StartScene.empty() || !assetManager)
	{
		VN_CORE_WARN_TAG(LogTag, "The new project names no start scene; it opens with an untitled one");
		return;
	}
	const fs::path scenePath = config.ProjectDirectory / config.AssetDirectory / config.StartScene;
	// Written by the asset manager as it is made; the simplified front end's default environment
	// comes with that front end.
	const Ref<Scene> scene = assetManager->CreateOrReplaceAsset<Scene>(scenePath, scenePath.stem().string(), true, true);
	if (!scene || !OpenScene(scenePath, false, false, false))
		EditorAppLog::Error("Failed to create the start scene '{}'", scenePath.string());
}

void EditorLayer::UpdateCurrentProject()
{
	const Ref<Project> project = Project::GetActive();
	if (!project || project->GetConfig().ProjectDirectory.empty())
		return;
	const ProjectConfig& config = project->GetConfig();
	const fs::path templateFolder = GetResourcesFolder() / TemplateFolderName;
	const fs::path workspace = config.ProjectDirectory / ScriptWorkspaceFile;

	std::error_code error;
	for (const char* file : { ScriptWorkspaceFile, ScriptProjectsBatchFile })
	{
		fs::copy_file(templateFolder / file, config.ProjectDirectory / file, fs::copy_options::overwrite_existing, error);
		if (error)
		{
			EditorAppLog::Error("Failed to update the project's {}: {}", file, error.message());
			return;
		}
	}

	std::optional<std::string> text = ReadText(workspace);
	if (!text)
	{
		EditorAppLog::Error("Failed to update the project's {}: the copy cannot be read", ScriptWorkspaceFile);
		return;
	}
	ReplaceToken(*text, "$PROJECT_NAME$", config.Name);
	ReplaceToken(*text, "$SCRIPT_ASSEMBLY_NAME$", config.ScriptAssemblyName);
	try
	{
		WriteText(workspace, *text);
	}
	catch (const fs::filesystem_error& failure)
	{
		EditorAppLog::Error("Failed to update the project's {}: {}", ScriptWorkspaceFile, failure.what());
		return;
	}
	ScriptBuilder::RegenerateProjectScriptSolution(config.ProjectDirectory);
}

void EditorLayer::StartCreateProjectFromTemplate(std::string templateName, std::string robotName, std::string, fs::path)
{
	if (!m_ContentVaultSystem)
	{
		VN_CORE_ERROR_TAG(LogTag, "StartCreateProjectFromTemplate: content-vault system is null");
		m_EditorPopups.ShowMessageBox("Content Vault Unavailable", "The content vault is unavailable. Try restarting the editor.");
		return;
	}
	if (!m_ContentVaultSystem->FindPack(templateName))
	{
		VN_CORE_ERROR_TAG(LogTag, "Template pack '{}' not found", templateName);
		m_EditorPopups.ShowMessageBox("Template Not Found", fmt::format("Template '{}' is no longer available.", templateName));
		return;
	}
	if (!robotName.empty() && !m_ContentVaultSystem->FindPack(robotName))
	{
		VN_CORE_ERROR_TAG(LogTag, "Robot pack '{}' not found", robotName);
		m_EditorPopups.ShowMessageBox("Robot Not Found", fmt::format("Robot '{}' is no longer available.", robotName));
		return;
	}
	// The background template flow comes with the content vault, whose catalogue is what finds a pack.
	VN_CORE_ERROR_TAG(LogTag, "Creating projects from template packs is not available in this build");
}

void EditorLayer::OnTemplateProjectCreated(const fs::path& path, const PackData* robotPack)
{
	if (!OpenProject(path, false))
	{
		EditorAppLog::Error("Failed to open new project: {}", path.string());
		return;
	}
	if (robotPack)
		VN_CORE_WARN_TAG(LogTag, "Robot pack '{}' is not installed: installing packs comes with the content vault", robotPack->Name);

	const Ref<Project> project = Project::GetActive();
	if (!GetCurrentScenePath().empty())
		SaveScene();
	else if (project && !project->GetConfig().StartScene.empty())
		SaveNewScene(fs::path(project->GetConfig().StartScene).stem().string());
	UI_DismissWelcomeIfVisible();
}

} // namespace Vorna
