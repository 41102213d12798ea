// The editor layer's scene operations: the new scene, the scene's file, and the scene state
// changes that Play, Simulate and scene files bring.

#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";

} // namespace

void EditorLayer::NewScene(const std::string& name, const std::string&)
{
	SelectionManager::DeselectAll();
	m_EditorScene = Ref<Scene>::Create(name, true, true);
	if (m_PanelManager)
		m_PanelManager->SetSceneContext(m_EditorScene);
	ScriptEngine::GetMutable().SetSceneContext(m_EditorScene);
	MiniAudioEngine::SetSceneContext(m_EditorScene);
	UpdateWindowTitle(name);

	m_CurrentScene = m_EditorScene;
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		viewport->OnNewScene(m_EditorScene);
	m_SceneDirty = false;
}

std::filesystem::path EditorLayer::GetCurrentScenePath() const
{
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

std::string EditorLayer::CreateAndOpenScene(const std::string& name, bool, bool)
{
	if (!Project::GetActive())
		return {};
	// Scene files cannot be created yet: the scene is made in memory and has no file to return.
	NewScene(name, "");
	return {};
}

void EditorLayer::SaveSceneAuto()
{
	const std::filesystem::path scenePath = GetCurrentScenePath();
	if (scenePath.empty())
		return;
	VN_CORE_WARN_TAG(LogTag, "Autosaving scene files is not available in this build; '{}' was not autosaved", scenePath.string());
	m_AutoSaveTimer = 0.0f;
}

void EditorLayer::OnScenePlay()
{
	VN_CORE_WARN_TAG(LogTag, "Play is not available in this build; the scene stays in Edit");
}

void EditorLayer::OnSceneStop()
{
	m_SceneState = SceneState::Edit;
	m_RuntimeScene = nullptr;
	m_CurrentScene = m_EditorScene;
}

void EditorLayer::OnSceneStopSimulation()
{
	m_SceneState = SceneState::Edit;
	m_SimulationScene = nullptr;
	m_CurrentScene = m_EditorScene;
}

} // namespace Vorna
