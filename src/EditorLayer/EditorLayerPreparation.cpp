// The editor layer's Preparing state, one step per frame: wait for the collider bakes, gather the
// compile's assets on the main thread, compile the copy's MuJoCo models on a thread of their own,
// and start the copy as Play or Simulate once the compile has finished.

#include "EditorLayer/EditorLayer.h"

#include "AgentBridge/MainThreadDispatcher.h"
#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Data/Observer.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

#include <chrono>
#include <utility>
#include <vector>

namespace Vorna {

namespace {

constexpr std::string_view SidebarPanelID = "SidebarPanel";

bool IsReady(const std::future<MujocoCompileResult>& future)
{
	return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Visits the entities of `scene` that have component T from the last of its pool to the first.
template<typename T, typename Function>
void ForEachFromLast(Scene& scene, Function&& function)
{
	std::vector<ECS::EntityHandle> handles;
	for (const ECS::EntityHandle handle : scene.GetAllEntitiesWith<T>())
		handles.push_back(handle);
	for (auto it = handles.rbegin(); it != handles.rend(); ++it)
		function(scene.GetRegistry().get<T>(*it));
}

} // namespace

void EditorLayer::UpdatePreparingState(Timestep timestep)
{
	// The edited scene stays on screen while the copy is prepared.
	m_EditorScene->OnUpdateEditor(timestep);
	for (const Ref<Viewport>& viewport : m_EditorViewports)
	{
		if (viewport->IsViewportVisible())
			viewport->OnUpdate(timestep);
	}

	const Decomposition::BakeOverlayState bakes = DecompositionManager::Get().GetBakeOverlayState();
	if (!m_CompileLaunched && !bakes.Active)
		LaunchCompileWhenReady();
	TakeFinishedCompile();
}

void EditorLayer::LaunchCompileWhenReady()
{
	EditorAppLog::Info("[Preparing] All bakes complete. Launching async MuJoCo compile...");
	// At most one compile runs: one from a cancelled preparation is waited out frame by frame, and
	// its result dropped.
	if (m_CompileFuture.valid())
	{
		if (!IsReady(m_CompileFuture))
		{
			EditorAppLog::Info("[Preparing] Previous compile future still running, deferring launch");
			return;
		}
		m_CompileFuture.get();
	}

	m_CompileInFlight.store(true, std::memory_order_release);
	m_CompileLaunched = true;
	PrefetchCompileAssets(*m_PreparingScene, *m_CompileProgress);
	EditorAppLog::Info("[Preparing] Dispatching CompileMujocoInstances on background thread");
	m_CompileFuture = LaunchMujocoCompile(m_PreparingScene, m_CompileProgress, m_Specification.CompileMujoco);
}

void EditorLayer::PrefetchCompileAssets(Scene& scene, MujocoCompileProgress& progress)
{
	// Assets load on the main thread only; the compile reads what is gathered here.
	ForEachFromLast<MujocoSceneComponent>(scene, [&](const MujocoSceneComponent& component) {
		const UUID handle = component.MujocoScene;
		if (AssetManager::IsAssetHandleValid(handle) && !progress.PreloadedAssets.contains(handle))
			progress.PreloadedAssets[handle] = AssetManager::GetAsset<MujocoSceneAsset>(handle);
	});

	ForEachFromLast<MujocoMeshColliderComponent>(scene, [&](const MujocoMeshColliderComponent& collider) {
		if (AssetManager::IsAssetHandleValid(collider.ConvexHullAsset) && !progress.HullAssets.contains(collider.ConvexHullAsset))
			progress.HullAssets[collider.ConvexHullAsset] = AssetManager::GetAsset<ConvexHullAsset>(collider.ConvexHullAsset);
		if (AssetManager::IsAssetHandleValid(collider.StaticMesh) && !progress.PreFetchedMeshes.contains(collider.StaticMesh))
			progress.PreFetchedMeshes[collider.StaticMesh] = DecompositionManager::Get().PreFetchMeshData(collider.StaticMesh);
	});
}

void EditorLayer::TakeFinishedCompile()
{
	if (!m_CompileInFlight.load(std::memory_order_acquire) || !IsReady(m_CompileFuture))
		return;
	const MujocoCompileResult result = m_CompileFuture.get();
	m_CompileInFlight.store(false, std::memory_order_release);

	const Ref<Scene> scene = std::exchange(m_PreparingScene, nullptr);
	const SceneState target = m_PreparingTarget;
	const bool cancelled = m_CompileCancelled.exchange(false, std::memory_order_acq_rel);
	m_CompileProgress.reset();
	m_CompileLaunched = false;

	if (cancelled || !scene)
	{
		EditorAppLog::Info("[Preparing] Compile result discarded or no scene — returning to Edit");
		m_SimulationScene = nullptr;
		m_SceneState = SceneState::Edit;
		return;
	}
	if (!result.Succeeded())
	{
		// The copy is dropped: a run with a robot that did not compile would look like a run and
		// simulate nothing.
		EditorAppLog::Error("{} could not start: MuJoCo compile failed: {}", SceneStateName(target), result.Error);
		m_SimulationScene = nullptr;
		m_SceneState = SceneState::Edit;
		return;
	}

	if (target == SceneState::Play)
		EnterPlay(scene);
	else
		EnterSimulate(scene);
}

void EditorLayer::EnterPlay(const Ref<Scene>& scene)
{
	EditorAppLog::Info("[Preparing] MuJoCo compile complete. Transitioning to Play state.");
	m_RuntimeScene = scene;
	m_SceneState = SceneState::Play;
	m_RuntimeScene->GetObserver().SetOnRecordingStartedCallback([this] { OnRecordingStarted(); });
	HandSceneToScripts(m_RuntimeScene);
	if (m_PanelManager)
		m_PanelManager->SetSceneContext(m_RuntimeScene);
	m_CurrentScene = m_RuntimeScene;
	m_RuntimeScene->OnRuntimeStart();
	BindOnRuntimeStartCallbacks();
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		viewport->OnScenePlay(m_RuntimeScene);
}

void EditorLayer::EnterSimulate(const Ref<Scene>& scene)
{
	EditorAppLog::Info("[Preparing] MuJoCo compile complete. Transitioning to Simulate state.");
	m_SimulationScene = scene;
	m_SceneState = SceneState::Simulate;
	m_SimulationScene->OnSimulationStart();
	if (m_PanelManager)
		m_PanelManager->SetSceneContext(m_SimulationScene);
	m_CurrentScene = m_SimulationScene;
}

void EditorLayer::OnRecordingStarted()
{
	if (!EditorApplicationSettings::Get().SimpleUX)
		return;
	// Panels belong to the main thread; a recording may start on a step's thread.
	auto showObserverPage = [this] {
		if (!m_PanelManager)
			return;
		// The sidebar's pages come with the simplified front end; opening it is what can be done now.
		if (PanelData* sidebar = m_PanelManager->GetPanelData(SidebarPanelID))
			sidebar->IsOpen = true;
	};
	if (MainThreadDispatcher::IsMainThread())
		showObserverPage();
	else
		MainThreadDispatcher::ExecuteAsync(showObserverPage);
}

} // namespace Vorna
