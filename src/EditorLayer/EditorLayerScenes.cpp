// The editor layer's scene operations: the new scene and the scene's file.

#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Utilities/FileSystem.h"

#include <system_error>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";

} // namespace

void EditorLayer::NewScene(const std::string& name, const std::string&)
{
	ShowEditorScene(Ref<Scene>::Create(name, true, true), {});
}

void EditorLayer::ShowEditorScene(const Ref<Scene>& scene, const std::filesystem::path& scenePath)
{
	SelectionManager::DeselectAll();
	m_EditorScene = scene;
	m_EditorScenePath = scenePath;
	if (m_PanelManager)
		m_PanelManager->SetSceneContext(m_EditorScene);
	ScriptEngine::GetMutable().SetSceneContext(m_EditorScene);
	MiniAudioEngine::SetSceneContext(m_EditorScene);
	UpdateWindowTitle(m_EditorScene->GetName());

	m_CurrentScene = m_EditorScene;
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		viewport->OnNewScene(m_EditorScene);
	m_SceneDirty = false;
}

bool EditorLayer::OpenSceneAtPath(const std::filesystem::path& path)
{
	if (m_SceneState != SceneState::Edit)
	{
		VN_CORE_WARN_TAG(LogTag, "Scene '{}' not opened: the scene is not in Edit", path.string());
		return false;
	}
	// Read into a scene of its own first, so a file that fails to load leaves the edited one alone.
	const Ref<Scene> scene = Ref<Scene>::Create("UntitledScene", true, true);
	if (!SceneSerializer(scene).Deserialize(path, nullptr))
		return false;
	SaveUnsavedChanges();
	ShowEditorScene(scene, path);
	return true;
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

std::string EditorLayer::CreateAndOpenScene(const std::string& name, bool overwrite, bool)
{
	const Ref<Project> project = Project::GetActive();
	if (!project)
		return {};
	NewScene(name, "");
	// The untitled project has no folder: its scenes live in memory until it is saved somewhere.
	if (project->GetConfig().ProjectDirectory.empty())
		return {};

	std::filesystem::path scenePath = Project::GetActiveAssetDirectory() / "Scenes" / (name + ".vscene");
	std::error_code error;
	std::filesystem::create_directories(scenePath.parent_path(), error);
	if (!overwrite)
		scenePath = FileSystem::GetUniqueFileName(scenePath);
	if (error || !SceneSerializer(m_EditorScene).Serialize(scenePath))
	{
		VN_CORE_ERROR_TAG(LogTag, "Could not create the scene file '{}'", scenePath.string());
		return {};
	}
	m_EditorScenePath = scenePath;
	return scenePath.string();
}

void EditorLayer::SaveSceneAuto()
{
	const std::filesystem::path scenePath = GetCurrentScenePath();
	if (scenePath.empty() || !m_EditorScene)
		return;
	SceneSerializer(m_EditorScene).Serialize(SceneSerializer::GetAutosavePath(scenePath));
	m_AutoSaveTimer = 0.0f;
}

void EditorLayer::SaveUnsavedChanges()
{
	if (m_EditorScene && (m_SceneDirty || m_EditorScene->HasUnsavedChanges()))
		SaveSceneAuto();
}

} // namespace Vorna
