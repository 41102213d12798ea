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
	const Ref<Scene> scene = Ref<Scene>::Create(name, true, true);
	// A new scene nobody has touched has nothing to lose: replacing it asks no question.
	if (Project::GetAssetManager())
		scene->SetLastSerializedHash(scene->ComputeSerializedHash());
	ShowEditorScene(scene, {});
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
	m_AutoSaveTimer = 0.0f;
	const uint64_t hash = m_EditorScene->ComputeSerializedHash();
	// A scene read from its autosave file is unchanged against that file, yet differs from its own.
	if (!m_EditorScene->HasUnsavedChanges() && !m_SceneDirty)
		return;
	VN_CORE_INFO_TAG(LogTag, "Auto-saving scene {} to {}...", m_EditorScene->GetName(), SceneSerializer::GetAutosavePath(scenePath).string());
	SceneSerializer(m_EditorScene).Serialize(SceneSerializer::GetAutosavePath(scenePath), hash);
}

void EditorLayer::SaveScene()
{
	UI_DismissWelcomeIfVisible();
	const std::filesystem::path scenePath = GetCurrentScenePath();
	if (scenePath.empty() || !m_EditorScene)
	{
		VN_CORE_WARN_TAG(LogTag, "Scene '{}' has no file yet; it stays unsaved", m_EditorScene ? m_EditorScene->GetName() : std::string());
		return;
	}
	VN_INFO_TAG(LogTag, "Saving scene {} to {}...", m_EditorScene->GetName(), scenePath.string());
	if (!SceneSerializer(m_EditorScene).Serialize(scenePath))
		return;
	m_AutoSaveTimer = 0.0f;
	m_SceneDirty = false;
	const std::filesystem::path autosavePath = SceneSerializer::GetAutosavePath(scenePath);
	if (FileSystem::Exists(autosavePath))
		FileSystem::DeleteFile(autosavePath);
}

} // namespace Vorna
