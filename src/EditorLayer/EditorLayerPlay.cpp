// The editor layer's run states: entering Preparing for Play or Simulate with a copy of the edited
// scene, stopping and dropping the copy, and scene transitions while Play runs.

#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/AssetPaths.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/EntityDomain.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Script/ScriptEngine.h"

#include <algorithm>
#include <system_error>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";
// The managed side's gRPC server, which a Play session may have started from a script.
constexpr std::string_view ManagedGrpcApi = "Vorna.Net.Grpc.Editor.EditorGrpcApi";

} // namespace

// --- Harness ---

void EditorLayer::HarnessEnterPlayMode()
{
	// Outside Edit a second run copy would be made over the running one.
	if (!AcceptsInState("HarnessEnterPlayMode", { SceneState::Edit }))
		return;
	OnScenePlay();
	m_EditorCameraInRuntime = true;
}

void EditorLayer::HarnessExitPlayMode()
{
	if (m_SceneState == SceneState::Play || m_SceneState == SceneState::Pause || m_SceneState == SceneState::Preparing)
		OnSceneStop();
	m_EditorCameraInRuntime = false;
}

void EditorLayer::HarnessEnterSimulateMode()
{
	if (AcceptsInState("HarnessEnterSimulateMode", { SceneState::Edit }))
		OnSceneStartSimulation();
}

void EditorLayer::HarnessExitSimulateMode()
{
	if (m_SceneState == SceneState::Simulate || m_SceneState == SceneState::Preparing)
		OnSceneStopSimulation();
}

// --- Starting ---

bool EditorLayer::AcceptsInState(std::string_view operation, std::initializer_list<SceneState> states) const
{
	if (std::ranges::find(states, m_SceneState) != states.end())
		return true;
	VN_CORE_WARN_TAG(LogTag, "{} ignored in state {}", operation, SceneStateName(m_SceneState));
	return false;
}

void EditorLayer::OnScenePlay()
{
	if (!AcceptsInState("OnScenePlay", { SceneState::Edit }))
		return;
	if (!m_EditorScene)
	{
		VN_CORE_WARN_TAG(LogTag, "Play refused: there is no scene to play");
		return;
	}
	SelectionManager::DeselectAll();
	const Ref<Scene> copy = MakeRunCopy(true);
	// The viewport renderer's Show Grid option is saved here and switched off for Play; this build
	// has no renderer, so the saved value stays as it is.
	BeginPreparation(SceneState::Play, copy);
	EditorAppLog::Info("[Preparing] OnScenePlay: entering Preparing state, target=Play");
	// The bakes are for the edited scene: their results outlive the copy.
	DecompositionManager::Get().QueueBakeAll(m_EditorScene);
	EditorAppLog::Info("[Preparing] QueueBakeAll complete, queued bake tasks");
}

void EditorLayer::OnSceneStartSimulation()
{
	if (!AcceptsInState("OnSceneStartSimulation", { SceneState::Edit }))
		return;
	if (!m_EditorScene)
	{
		VN_CORE_WARN_TAG(LogTag, "Simulate refused: there is no scene to simulate");
		return;
	}
	SelectionManager::DeselectAll();
	m_SimulationScene = MakeRunCopy(false);
	BeginPreparation(SceneState::Simulate, m_SimulationScene);
	EditorAppLog::Info("[Preparing] OnSceneStartSimulation: entering Preparing state, target=Simulate");
	DecompositionManager::Get().QueueBakeAll(m_EditorScene);
	EditorAppLog::Info("[Preparing] QueueBakeAll complete for simulation");
}

Ref<Scene> EditorLayer::MakeRunCopy(bool forPlay)
{
	Ref<Scene> copy = Ref<Scene>::Create("UntitledScene", false, true);
	m_EditorScene->CopyTo(copy, EntityDomain::Client);
	if (forPlay)
		InstallTransitionCallback(copy);
	return copy;
}

void EditorLayer::InstallTransitionCallback(const Ref<Scene>& scene)
{
	scene->SetSceneTransitionCallback([this](UUID sceneHandle) { QueueSceneTransition(sceneHandle); });
}

void EditorLayer::BeginPreparation(SceneState target, const Ref<Scene>& copy)
{
	m_SceneState = SceneState::Preparing;
	m_PreparingTarget = target;
	m_PreparingScene = copy;
	m_CompileProgress = std::make_shared<MujocoCompileProgress>();
	m_CompileLaunched = false;
	m_CompileCancelled.store(false, std::memory_order_release);
	// A compile of an earlier, cancelled preparation may still run: the launch waits for it.
	m_CompileInFlight.store(false, std::memory_order_release);
}

void EditorLayer::SetScenePaused(bool paused)
{
	if (!AcceptsInState(paused ? "Pause" : "Resume", { paused ? SceneState::Play : SceneState::Pause }))
		return;
	m_SceneState = paused ? SceneState::Pause : SceneState::Play;
}

// --- Stopping ---

void EditorLayer::OnSceneStop()
{
	if (!AcceptsInState("OnSceneStop", { SceneState::Play, SceneState::Pause, SceneState::Preparing }))
		return;
	SelectionManager::DeselectAll();
	if (m_SceneState == SceneState::Preparing)
	{
		// Nothing ran yet: no runtime to stop, no scripts to reload, the viewports still show the
		// edited scene.
		m_SceneState = SceneState::Edit;
		CancelPreparation();
		RestoreEditorSceneAfterPlay();
		m_RuntimeScene = nullptr;
		return;
	}

	m_RuntimeScene->OnRuntimeStop();
	m_SceneState = SceneState::Edit;
	// Transitions a script asked for belong to the run that ended.
	m_DeferredSceneActions.clear();
	RestoreEditorSceneAfterPlay();
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		viewport->OnOpenScene(m_EditorScene);
	m_RuntimeScene = nullptr;
	StopManagedGrpcServer();
	ReloadCSharp();
}

void EditorLayer::OnSceneStopSimulation()
{
	if (!AcceptsInState("OnSceneStopSimulation", { SceneState::Simulate, SceneState::Preparing }))
		return;
	SelectionManager::DeselectAll();
	if (m_SceneState == SceneState::Preparing)
	{
		m_SceneState = SceneState::Edit;
		CancelPreparation();
	}
	else
	{
		m_SimulationScene->OnSimulationStop();
		m_SceneState = SceneState::Edit;
	}
	m_SimulationScene = nullptr;
	if (m_PanelManager)
		m_PanelManager->SetSceneContext(m_EditorScene);
	m_CurrentScene = m_EditorScene;
}

void EditorLayer::StopSceneAndSimulation()
{
	switch (m_SceneState)
	{
		case SceneState::Edit:
		case SceneState::Loading: return;
		case SceneState::Simulate: OnSceneStopSimulation(); return;
		default: OnSceneStop(); return;
	}
}

void EditorLayer::CancelPreparation()
{
	DecompositionManager::Get().StopBakes();
	m_CompileCancelled.store(true, std::memory_order_release);
	m_PreparingScene = nullptr;
	m_CompileProgress.reset();
	m_CompileLaunched = false;
	// A Simulate preparation's copy is also held as the simulation scene; it never ran.
	if (m_PreparingTarget == SceneState::Simulate)
		m_SimulationScene = nullptr;
}

void EditorLayer::RestoreEditorSceneAfterPlay()
{
	// A script's fade of the main view ends with the run; its other renderer settings stay. The
	// Show Grid option comes back here once the viewport draws.
	if (const Ref<SceneRenderer>& renderer = ScriptEngine::GetInstance().GetSceneRenderer())
		renderer->GetOpacity() = 1.0f;
	if (Application::TryGet())
		Input::SetCursorMode(CursorMode::Normal);
	HandSceneToScripts(m_EditorScene);
	MiniAudioEngine::SetSceneContext(m_EditorScene);
	if (m_PanelManager)
		m_PanelManager->SetSceneContext(m_EditorScene);
	m_CurrentScene = m_EditorScene;
}

void EditorLayer::StopManagedGrpcServer()
{
	// The managed server is a convenience of the running game; whatever it throws while stopping
	// must not keep the editor from returning to Edit.
	try
	{
		const ScriptEngine& scripts = ScriptEngine::GetInstance();
		if (!scripts.HasManagedType(ManagedGrpcApi))
			return;
		if (scripts.InvokeStaticBoolMethod(ManagedGrpcApi, "IsRunning").value_or(false))
			scripts.InvokeStaticMethod(ManagedGrpcApi, "Stop");
	}
	catch (...)
	{
	}
}

// --- Scene transitions ---

void EditorLayer::QueueSceneTransition(UUID sceneHandle)
{
	m_DeferredSceneActions.push_back([this, sceneHandle] { OnSceneTransition(sceneHandle); });
}

void EditorLayer::OnSceneTransition(UUID sceneHandle)
{
	if (!AcceptsInState("OnSceneTransition", { SceneState::Play }))
		return;
	const Ref<Scene> next = LoadTransitionTarget(sceneHandle);
	if (!next)
		return;

	// The viewport's bounds go to the new scene once viewports have a size.
	m_RuntimeScene->OnRuntimeStop();
	SelectionManager::DeselectAll();
	m_RuntimeScene = next;
	InstallTransitionCallback(m_RuntimeScene);
	HandSceneToScripts(m_RuntimeScene);
	m_RuntimeScene->OnRuntimeStart();
	BindOnRuntimeStartCallbacks();
	if (m_PanelManager)
		m_PanelManager->SetSceneContext(m_RuntimeScene);
	m_CurrentScene = m_RuntimeScene;
}

Ref<Scene> EditorLayer::LoadTransitionTarget(UUID sceneHandle)
{
	const Ref<EditorAssetManager> assetManager = Project::GetEditorAssetManager();
	const AssetMetadata metadata = assetManager ? assetManager->GetMetadata(sceneHandle) : AssetMetadata();
	if (metadata.Handle != 0 && Project::GetActive())
	{
		// A registry entry may name any path; a script must not make the editor read files from
		// outside the project's assets.
		std::error_code directoryError;
		std::error_code pathError;
		const std::filesystem::path assetDirectory = std::filesystem::weakly_canonical(Project::GetActiveAssetDirectory(), directoryError);
		const std::filesystem::path path = std::filesystem::weakly_canonical(Project::GetActiveAssetDirectory() / metadata.FilePath, pathError);
		if (!directoryError && !pathError && AssetPaths::IsInside(path, assetDirectory))
		{
			Ref<Scene> scene = Ref<Scene>::Create("UntitledScene", false, true);
			if (SceneSerializer(scene).Deserialize(path, nullptr))
				return scene;
		}
	}
	VN_CORE_ERROR("Could not deserialize scene {0}", uint64_t(sceneHandle));
	return nullptr;
}

void EditorLayer::BindOnRuntimeStartCallbacks()
{
	// The main viewport's MuJoCo force tool registers on the running scene here once the viewport
	// has one; this build's viewport has no tools that act inside the physics step.
}

} // namespace Vorna
