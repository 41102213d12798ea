// The editor layer's frame: the editor-wide per-frame work, then the work of the scene's state.

#include "EditorLayer/EditorLayer.h"

#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/SceneTools/ScriptBuildTools.h"
#include "Hub/AuthService.h"
#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/CrashReporter/CrashReporterClient.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Script/ScriptEngine.h"

#include <chrono>

namespace Vorna {

void EditorLayer::OnUpdate(Timestep timestep)
{
	if (CrashReporterClient* crashReporter = CrashReporterClient::s_Current)
		crashReporter->SendHeartbeat();
	ApplyPendingWindowTitle();
	UpdateAssetEditors(timestep);

	if (!m_ViewportsInitialized)
	{
		// Work that agents queued must not wait for a scene: an agent may be what makes the first one.
		if (!m_CurrentScene)
		{
			ServeAgentRequests();
			return;
		}
		BindViewportsToScene();
	}

	ServeAgentRequests();
	AuthService::Get().Update(timestep);
	OpenPendingProject();
	TakeFinishedProjectJobs();
	DecompositionManager::Get().ProcessBakeTasks();
	TakeFinishedScriptBuild();
	RetryDeferredCSharpReload();

	switch (m_SceneState)
	{
		case SceneState::Edit: UpdateEditState(timestep); break;
		case SceneState::Play: UpdatePlayState(timestep); break;
		case SceneState::Pause: UpdatePauseState(timestep); break;
		case SceneState::Simulate: UpdateSimulateState(timestep); break;
		case SceneState::Preparing: UpdatePreparingState(timestep); break;
		case SceneState::Loading: UpdateLoadingState(); break;
	}

	if (const Ref<AssetManagerBase> assetManager = Project::GetAssetManager())
		assetManager->SyncWithAssetThread();
	// No interface pass runs without a window; its work that draws nothing runs here.
	if (m_Specification.Headless)
		RunInterfaceFrameWork();
}

void EditorLayer::ServeAgentRequests()
{
	// A build a worker thread asked for runs before the queued operations, so an operation queued
	// after the request sees the rebuilt scripts.
	ScriptBuildTools::ProcessPendingBuild();
	MainThreadDispatcher::ProcessPendingOperations();
}

void EditorLayer::RunInterfaceFrameWork()
{
	BuildAssetPackDialog();
	OpenRequestedProject();
}

void EditorLayer::BindViewportsToScene()
{
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		viewport->Init(m_CurrentScene);
	m_ViewportsInitialized = true;
	// A scene handed to scripts before the viewports existed gets the main viewport's renderer now.
	if (const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext())
		HandSceneToScripts(scene);
}

void EditorLayer::RetryDeferredCSharpReload()
{
	// The folder watcher sees the assembly being written while a build still runs; the build's end
	// asks again, so one reload follows the whole build.
	if (m_ScriptBuildInFlight.load(std::memory_order_acquire))
		return;
	const bool reloadAllowed = m_SceneState == SceneState::Edit || m_SceneState == SceneState::Simulate;
	if (reloadAllowed && m_ReloadCSharpPending.exchange(false, std::memory_order_acq_rel))
		ReloadCSharp();
}

void EditorLayer::TakeFinishedScriptBuild()
{
	if (!m_ScriptBuildInFlight.load(std::memory_order_acquire))
		return;
	if (m_ScriptBuildFuture.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
		return;
	const bool succeeded = m_ScriptBuildFuture.get();
	m_ScriptBuildInFlight.store(false, std::memory_order_release);
	if (succeeded)
		RequestCSharpReload();
}

void EditorLayer::UpdateEditState(Timestep timestep)
{
	// A project that failed to open after the previous one closed leaves no scene to update.
	if (!m_EditorScene)
		return;
	m_EditorScene->OnUpdateEditor(timestep);
	for (const Ref<Viewport>& viewport : m_EditorViewports)
	{
		if (viewport->IsViewportVisible())
			viewport->OnUpdate(timestep);
	}

	const Ref<Project> project = Project::GetActive();
	if (!project || !project->GetConfig().AutoSave)
		return;
	m_AutoSaveTimer += timestep;
	if (m_AutoSaveTimer > float(project->GetConfig().AutoSaveInterval))
		SaveSceneAuto();
}

void EditorLayer::UpdatePlayState(Timestep timestep)
{
	m_RuntimeScene->OnUpdateRuntime(timestep);
	DrawRunningScene(*m_RuntimeScene, timestep);
	UpdateOtherViewports(timestep);
	RunDeferredSceneActions();
}

void EditorLayer::UpdatePauseState(Timestep timestep)
{
	// Frozen, but still drawn.
	RequireMainViewport().OnUpdate(timestep);
	UpdateOtherViewports(timestep);
}

void EditorLayer::UpdateSimulateState(Timestep timestep)
{
	m_SimulationScene->OnUpdateRuntime(timestep);
	DrawRunningScene(*m_SimulationScene, timestep);
	UpdateOtherViewports(timestep);
}

void EditorLayer::DrawRunningScene(const Scene& scene, Timestep timestep)
{
	// The uncapped fixed-step mode can ask for no drawing at all, so that stepping gets the frame.
	const SceneSettings& settings = scene.GetSettings();
	if (settings.SceneTimeMode == TimeManager::Mode::HighPerformanceDeterministic && settings.DisableViewportInHighPerformanceMode)
		return;
	RequireMainViewport().OnUpdate(timestep);
}

void EditorLayer::UpdateOtherViewports(Timestep timestep)
{
	for (const Ref<Viewport>& viewport : m_EditorViewports)
	{
		if (!viewport->IsMainViewport() && viewport->IsViewportVisible())
			viewport->OnUpdate(timestep);
	}
}

void EditorLayer::RunDeferredSceneActions()
{
	// Taken out first: an action queued while these run waits for the next Play frame.
	const std::vector<std::function<void()>> actions = std::exchange(m_DeferredSceneActions, {});
	for (const std::function<void()>& action : actions)
		action();
}

} // namespace Vorna
