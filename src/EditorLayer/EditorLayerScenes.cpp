// The editor layer's scene operations: the new scene, the scene's file and registry entry, saving
// (explicitly, under a new name, as an autosave copy), reverting and the project's start scene.

#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/StringUtils.h"

#include <system_error>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";
constexpr const char* SceneExtension = ".vscene";

// Names come from forms and from MCP clients alike: one that would leave the scenes folder is refused.
bool CheckSceneName(const std::string& name)
{
	if (Utils::String::IsValidSceneName(name))
		return true;
	EditorAppLog::Error("Invalid scene name: '{}'", name);
	return false;
}

} // namespace

void EditorLayer::NewScene(const std::string& name, const std::string&)
{
	const Ref<Scene> scene = Ref<Scene>::Create(name, true, true);
	// A new scene nobody has touched has nothing to lose: replacing it asks no question.
	if (Project::GetAssetManager())
		scene->SetLastSerializedHash(scene->ComputeSerializedHash());
	ShowEditorScene(scene, {});
}

void EditorLayer::HandSceneToScripts(const Ref<Scene>& scene)
{
	ScriptEngine::GetMutable().SetCurrentScene(scene);
	const Ref<Viewport> mainViewport = scene ? FindMainViewport() : nullptr;
	ScriptEngine::GetMutable().SetSceneRenderer(mainViewport ? mainViewport->GetRenderer() : nullptr);
}

void EditorLayer::ShowEditorScene(const Ref<Scene>& scene, const std::filesystem::path& scenePath)
{
	SelectionManager::DeselectAll();
	m_EditorScene = scene;
	m_EditorScenePath = scenePath;
	if (m_PanelManager)
		m_PanelManager->SetSceneContext(m_EditorScene);
	HandSceneToScripts(m_EditorScene);
	MiniAudioEngine::SetSceneContext(m_EditorScene);
	UpdateWindowTitle(m_EditorScene->GetName());

	m_CurrentScene = m_EditorScene;
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		viewport->OnNewScene(m_EditorScene);
	m_SceneDirty = false;
}

bool EditorLayer::OpenSceneAtPath(const std::filesystem::path& path)
{
	return OpenScene(path, true, true, true);
}

std::filesystem::path EditorLayer::GetCurrentScenePath() const
{
	if (!m_EditorScenePath.empty())
		return m_EditorScenePath;
	if (!m_EditorScene || m_EditorScene->Handle == 0)
		return {};
	const Ref<EditorAssetManager> assetManager = Project::GetEditorAssetManager();
	if (!Project::GetActive() || !assetManager)
		return {};
	const AssetMetadata metadata = assetManager->GetMetadata(m_EditorScene->Handle);
	if (metadata.Handle == 0)
		return {};
	return assetManager->GetFileSystemPath(metadata);
}

std::filesystem::path EditorLayer::EnsureScenesFolder() const
{
	const Ref<Project> project = Project::GetActive();
	// The untitled project has no folder: its scenes live in memory until it is saved somewhere.
	if (!project || project->GetConfig().ProjectDirectory.empty())
		return {};
	const std::filesystem::path folder = Project::GetActiveAssetDirectory() / "Scenes";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error)
	{
		EditorAppLog::Error("Failed to create the scene folder '{}': {}", folder.string(), error.message());
		return {};
	}
	return folder;
}

std::string EditorLayer::NewEmptyScene(const std::string& name)
{
	return CreateAndOpenScene(name, false, true);
}

std::string EditorLayer::CreateAndOpenScene(const std::string& name, bool overwrite, bool populateDefaults)
{
	const Ref<Project> project = Project::GetActive();
	const Ref<EditorAssetManager> assetManager = Project::GetEditorAssetManager();
	if (!project || !assetManager || !CheckSceneName(name))
		return {};
	if (project->GetConfig().ProjectDirectory.empty())
	{
		// The untitled project has no folder: its scene lives in memory until it is saved somewhere.
		NewScene(name, "");
		EditorAppLog::Warn("Scene '{}' has no file: the untitled project has no folder", name);
		return {};
	}
	const std::filesystem::path folder = EnsureScenesFolder();
	if (folder.empty())
		return {};

	std::filesystem::path scenePath = folder / (name + SceneExtension);
	if (!overwrite)
		scenePath = FileSystem::GetUniqueFileName(scenePath);
	// Made and written by the asset manager (a file of this name keeps its registry entry).
	const Ref<Scene> scene = assetManager->CreateOrReplaceAsset<Scene>(scenePath, scenePath.stem().string(), true, true);
	if (!scene || !FileSystem::Exists(scenePath))
	{
		EditorAppLog::Error("Failed to create scene '{}'", scenePath.string());
		// No registry entry may name a file that was never written.
		if (scene)
			assetManager->OnAssetDeleted(scene->Handle);
		return {};
	}

	// Opening may stop at the unsaved-changes question; the scene is then neither filled nor saved.
	if (OpenScene(scenePath, false, false, true) && populateDefaults)
	{
		// The simplified front end's default content comes with that front end; until then a new
		// scene is saved as it is.
		SaveScene();
	}
	return scenePath.string();
}

void EditorLayer::SaveEditorCameraStateToSceneSettings(const EditorCameraState& camera, SceneSettings& settings)
{
	settings.EditorCamera = { camera.Position, camera.FocalPoint, camera.Distance, camera.Pitch, camera.Yaw };
}

void EditorLayer::StoreEditorCameraInScene()
{
	if (const Ref<Viewport> viewport = FindMainViewport(); viewport && m_EditorScene)
		SaveEditorCameraStateToSceneSettings(viewport->GetCameraState(), m_EditorScene->GetSettings());
}

UUID EditorLayer::RegisterEditorSceneAsset(const std::filesystem::path& path)
{
	const Ref<EditorAssetManager> assetManager = Project::GetEditorAssetManager();
	if (!m_EditorScene || !Project::GetActive() || !assetManager)
		return 0;

	// One registry entry per scene file: saving over a registered scene keeps its handle, so other
	// references to that scene stay valid.
	AssetMetadata metadata = assetManager->GetMetadata(assetManager->GetAssetHandleFromFilePath(path));
	if (metadata.Handle == 0 || metadata.Type != AssetType::Scene)
	{
		metadata = AssetMetadata();
		metadata.Handle = AssetHandle();
		metadata.Type = AssetType::Scene;
		metadata.FilePath = assetManager->GetRelativePath(path);
	}
	metadata.IsDataLoaded = true;
	assetManager->SetMetadata(metadata.Handle, metadata);
	m_EditorScene->Handle = metadata.Handle;
	assetManager->SetLoadedAsset(metadata.Handle, m_EditorScene);
	assetManager->WriteRegistryToFile();
	return metadata.Handle;
}

std::filesystem::path EditorLayer::SaveNewScene(const std::string& name)
{
	if (!Project::GetActive() || !m_EditorScene || !CheckSceneName(name))
		return {};
	const std::filesystem::path folder = EnsureScenesFolder();
	if (folder.empty())
		return {};
	const std::filesystem::path scenePath = folder / (name + SceneExtension);
	return SaveSceneAs(scenePath) ? scenePath : std::filesystem::path();
}

bool EditorLayer::SaveCurrentScene()
{
	return SaveScene();
}

bool EditorLayer::SaveScene()
{
	UI_DismissWelcomeIfVisible();
	if (!m_EditorScene)
		return false;
	const std::filesystem::path scenePath = GetCurrentScenePath();
	if (scenePath.empty())
	{
		if (!m_Specification.Headless)
			return SaveSceneAs();
		VN_CORE_WARN_TAG(LogTag, "Scene '{}' has no file yet; it stays unsaved", m_EditorScene->GetName());
		return false;
	}

	StoreEditorCameraInScene();
	EditorAppLog::Info("Saving scene {} to {}...", m_EditorScene->GetName(), scenePath.string());
	if (!SceneSerializer(m_EditorScene).Serialize(scenePath))
	{
		// The scene stays unsaved, and its autosave copy is all that holds the latest changes.
		EditorAppLog::Error("Failed to save scene to '{}'", scenePath.string());
		return false;
	}
	m_AutoSaveTimer = 0.0f;
	m_SceneDirty = false;
	const std::filesystem::path autosavePath = SceneSerializer::GetAutosavePath(scenePath);
	if (FileSystem::Exists(autosavePath))
		FileSystem::DeleteFile(autosavePath);
	// The project's thumbnail is captured by the viewport's renderer, which this build has not.
	return true;
}

bool EditorLayer::SaveSceneAs()
{
	UI_DismissWelcomeIfVisible();
	const std::filesystem::path scenesFolder = Project::GetActive() ? Project::GetActiveAssetDirectory() / "Scenes" : std::filesystem::path();
	const std::string path = FileSystem::SaveFileDialog({ { "Vorna Scene (*.vscene)", "vscene" } }, scenesFolder.empty() ? nullptr : scenesFolder.c_str());
	if (path.empty())
		return false;
	return SaveSceneAs(path);
}

bool EditorLayer::SaveSceneAs(std::filesystem::path path)
{
	if (!m_EditorScene)
		return false;
	if (!path.has_extension())
		path += SceneExtension;

	const std::string previousName = m_EditorScene->GetName();
	const UUID previousHandle = m_EditorScene->Handle;
	const Ref<EditorAssetManager> assetManager = Project::GetEditorAssetManager();
	const bool wasRegistered = assetManager && assetManager->GetAssetHandleFromFilePath(path) != 0;

	m_EditorScene->SetName(path.stem().string());
	StoreEditorCameraInScene();
	EditorAppLog::Info("Saving scene {} to {}...", m_EditorScene->GetName(), path.string());
	const UUID handle = RegisterEditorSceneAsset(path);
	if (!SceneSerializer(m_EditorScene).Serialize(path))
	{
		EditorAppLog::Error("Failed to save scene to '{}'", path.string());
		// No registry entry may name a file that was never written, and the scene stays what it was.
		if (handle != 0 && !wasRegistered)
			assetManager->OnAssetDeleted(handle);
		m_EditorScene->Handle = previousHandle;
		m_EditorScene->SetName(previousName);
		return false;
	}

	m_EditorScenePath = path;
	UpdateWindowTitle(m_EditorScene->GetName());
	m_SceneDirty = false;
	return true;
}

void EditorLayer::SaveSceneAuto()
{
	const std::filesystem::path scenePath = GetCurrentScenePath();
	if (scenePath.empty() || !m_EditorScene)
		return;
	m_AutoSaveTimer = 0.0f;
	const uint64_t hash = m_EditorScene->ComputeSerializedHash();
	// A scene read from its autosave file is unchanged against that file, which is thus current.
	if (hash == m_EditorScene->GetLastSerializedHash())
		return;

	StoreEditorCameraInScene();
	const std::filesystem::path autosavePath = SceneSerializer::GetAutosavePath(scenePath);
	VN_CORE_INFO_TAG(LogTag, "Auto-saving scene {} to {}...", m_EditorScene->GetName(), autosavePath.string());
	// An autosave leaves the scene's saved state alone: it still counts as unsaved either way.
	if (!SceneSerializer(m_EditorScene).Serialize(autosavePath, hash))
		EditorAppLog::Error("Failed to auto-save scene to '{}'", autosavePath.string());
}

void EditorLayer::RevertToLastSaved()
{
	const std::filesystem::path scenePath = GetCurrentScenePath();
	if (scenePath.empty())
	{
		EditorAppLog::Warn("No saved scene to revert to.");
		return;
	}
	const std::filesystem::path autosavePath = SceneSerializer::GetAutosavePath(scenePath);
	if (FileSystem::Exists(autosavePath))
		FileSystem::DeleteFile(autosavePath);
	OpenScene(scenePath, false, true, false);
}

void EditorLayer::SetCurrentSceneAsStartup()
{
	const Ref<Project> project = Project::GetActive();
	const Ref<EditorAssetManager> assetManager = Project::GetEditorAssetManager();
	const AssetMetadata metadata = (project && assetManager && m_EditorScene && m_EditorScene->Handle != 0)
		? assetManager->GetMetadata(m_EditorScene->Handle)
		: AssetMetadata();
	if (metadata.Handle == 0)
	{
		EditorAppLog::Warn("Save the scene before setting it as the startup scene.");
		return;
	}
	project->GetConfig().StartScene = metadata.FilePath.generic_string();
	SaveProject();
	EditorAppLog::Info("\"{}\" set as the startup scene.", m_EditorScene->GetName());
}

} // namespace Vorna
