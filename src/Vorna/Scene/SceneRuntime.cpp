// Play and simulation: the time runners, the step phases bound at play start, the step members
// they call, and the start and stop of Play and Simulate.

#include "Vorna/Scene/Scene.h"

#include "Vorna/Audio/AudioSceneSubsystem.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/SyncPointSystem.h"
#include "Vorna/Data/ExternalActionGate.h"
#include "Vorna/Data/GrpcStepSystem.h"
#include "Vorna/Data/Observer.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PhysicsWorldComponents.h"
#include "Vorna/Scene/SceneEvents.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptCallbackQueue.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <chrono>
#include <optional>

namespace Vorna {

namespace {

using PhaseID = TimeManager::PhaseID;
using Registration = TimeManager::RunnerRegistration;
using StepMember = void (Scene::*)(const StepContext&);

constexpr int32_t Box2DVelocityIterations = 6;
constexpr int32_t Box2DPositionIterations = 2;

// A registration of the member on the block's runner (name, frequency, id) at the given place.
template<StepMember Member>
Registration Bind(Scene& scene, const Registration& block, PhaseID phase, int32_t priority)
{
	const TimeManager::RunnerConfig runner{ block.RunnerName, block.RunnerFrequency, block.RunnerID, false };
	return Registration::FromMember<Scene, Member>(&scene, runner, phase, priority);
}

// Registers the member where the block says, when the block is enabled.
template<StepMember Member>
void RegisterBlock(Scene& scene, const SceneSettings::RunnerBindSettings& block)
{
	if (block.Enabled)
		scene.GetTimeManager().RegisterWithRunnerID(Bind<Member>(scene, block.Registration, block.Registration.Phase, block.Registration.Priority));
}

// Registers the member on the block's runner at a fixed phase and priority (the physics engines).
template<StepMember Member>
void RegisterFixed(Scene& scene, const SceneSettings::RunnerBindSettings& block, PhaseID phase, int32_t priority)
{
	scene.GetTimeManager().RegisterWithRunnerID(Bind<Member>(scene, block.Registration, phase, priority));
}

// The MuJoCo members of the settings' performance mode; an unknown mode registers nothing.
void RegisterMujocoSteps(Scene& scene, const SceneSettings::MujocoBindSettings& block)
{
	using Mode = SceneSettings::MujocoBindSettings::MujocoPerformanceMode;
	switch (block.Mode)
	{
		case Mode::Quality_PhaseSeparated:
			RegisterFixed<&Scene::UpdateMujocoAcquisitionPrep>(scene, block, PhaseID::Acquisition, -100);
			RegisterFixed<&Scene::UpdateMujocoAcquisition>(scene, block, PhaseID::Acquisition, 0);
			RegisterFixed<&Scene::UpdateMujocoControl>(scene, block, PhaseID::Control, 100);
			RegisterFixed<&Scene::UpdateMujocoPhysics>(scene, block, PhaseID::Physics, 0);
			RegisterFixed<&Scene::UpdateMujocoExport>(scene, block, PhaseID::Export, 10);
			break;
		case Mode::Balance_TrueSteps: RegisterFixed<&Scene::UpdateMujocoSingle>(scene, block, PhaseID::Physics, 0); break;
		case Mode::Performance_Substeps: RegisterFixed<&Scene::UpdateMujocoSubsteps>(scene, block, PhaseID::Physics, 0); break;
	}
}

// Calls `function` for every entry of the MuJoCo instance list that has an instance, in list order.
template<typename Function>
void ForEachMujocoInstance(const std::vector<Scene::MujocoCacheEntry>& cache, Function function)
{
	for (const Scene::MujocoCacheEntry& entry : cache)
	{
		if (entry.Instance)
			function(entry);
	}
}

float MillisecondsSince(std::chrono::steady_clock::time_point start)
{
	const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
	return float(elapsed / 1000) * 0.001f;
}

// The entities of a view, in its walking order, for walks whose callees may add or remove entities.
template<typename View>
std::vector<ECS::EntityHandle> Snapshot(const View& view)
{
	std::vector<ECS::EntityHandle> handles;
	handles.reserve(view.size_hint());
	for (ECS::EntityHandle handle : view)
		handles.push_back(handle);
	return handles;
}

void LogInvalidScript(Entity entity, UUID scriptID)
{
	EditorAppLog::Error("[Scripting] Entity '{}' (ID={}) has invalid script ID={}", entity.Name(), entity.GetUUID(), scriptID);
}

} // namespace

// --- Runners and binding -------------------------------------------------------------------------

void Scene::InitTimeRunners()
{
	m_TimeManager.GetOrCreateRunner(50.0, "Robot");
	m_TimeManager.GetOrCreateRunner(30.0, "Capture");
}

void Scene::BindOnRuntimeStartCallbacks()
{
	SceneSettings& settings = *m_SceneSettings;
	settings.Validate();

	m_TimeManager.PausePhaseCaching();
	if (!settings.TimeRunners.empty())
		m_TimeManager.SetRunnerConfigurations(settings.TimeRunners);

	if (settings.FreeStepEnabled)
	{
		m_TimeManager.RegisterFreeUpdate([this](const StepContext& step) { UpdateFreeScriptsPreAcquisition(step); }, TimeManager::FreePhaseID::PreAcquisition, 0);
		m_TimeManager.RegisterFreeUpdate([this](const StepContext& step) { UpdateFreeScriptsPostExport(step); }, TimeManager::FreePhaseID::PostExport, 0);
	}

	// Registration order decides ties: post update goes before late update.
	RegisterBlock<&Scene::UpdateScriptsOnPreUpdate>(*this, settings.OnPreUpdateSettings);
	RegisterBlock<&Scene::UpdateScriptsOnUpdate>(*this, settings.OnUpdateSettings);
	RegisterBlock<&Scene::UpdateScriptsOnPhysicsUpdate>(*this, settings.OnPhysicsUpdateSettings);
	RegisterBlock<&Scene::UpdateScriptsOnPostUpdate>(*this, settings.OnPostUpdateSettings);
	RegisterBlock<&Scene::UpdateScriptsOnLateUpdate>(*this, settings.OnLateUpdateSettings);
	RegisterBlock<&Scene::UpdateRobotControllersShim>(*this, settings.UpdateRobotControllersSettings);
	RegisterBlock<&Scene::UpdateAnimationShim>(*this, settings.UpdateAnimationSettings);
	RegisterBlock<&Scene::UpdateAudioSceneSubsystem>(*this, settings.UpdateAudioSceneSubsystemSettings);

	const SceneSettings::ExternalActionGateBindSettings& gate = settings.UpdateExternalActionGateSettings;
	RegisterBlock<&Scene::UpdateExternalActionGate>(*this, gate);
	ExternalActionGate::SetTimeoutSeconds(gate.TimeoutSeconds);
	ExternalActionGate::SetWarningThresholdSeconds(gate.WarningThresholdSeconds);
	if (gate.Enabled)
	{
		const Registration& block = gate.Registration;
		const std::optional<uint8_t> runner = block.RunnerID < m_TimeManager.GetRunnerCount() ? std::optional(block.RunnerID) : m_TimeManager.GetOrCreateRunner(block);
		if (runner)
			GateStepsOnExternalActions(*runner);
	}

	if (settings.Box2DSettings.Enabled)
	{
		RegisterFixed<&Scene::UpdateBox2DPhysics>(*this, settings.Box2DSettings, PhaseID::Physics, 100);
		RegisterFixed<&Scene::Update2DPhysicsTransforms>(*this, settings.Box2DSettings, PhaseID::Physics, 200);
	}
	if (settings.JoltSettings.Enabled)
	{
		RegisterFixed<&Scene::UpdateJoltAcquisition>(*this, settings.JoltSettings, PhaseID::Acquisition, 0);
		RegisterFixed<&Scene::UpdateJoltControl>(*this, settings.JoltSettings, PhaseID::Control, 0);
		RegisterFixed<&Scene::UpdateJoltPhysics>(*this, settings.JoltSettings, PhaseID::Physics, 0);
		RegisterFixed<&Scene::UpdateJoltValidation>(*this, settings.JoltSettings, PhaseID::Validation, 0);
		RegisterFixed<&Scene::UpdateJoltExport>(*this, settings.JoltSettings, PhaseID::Export, 0);
	}
	if (settings.MujocoSettings.Enabled)
		RegisterMujocoSteps(*this, settings.MujocoSettings);

	RegisterBlock<&Scene::UpdateObserverData>(*this, settings.UpdateDataRecorderSettings);
	RegisterBlock<&Scene::UpdateObserverVideo>(*this, settings.UpdateDataCameraRecorderSettings);

	SceneSettings::RunnerBindSettings& sync = settings.UpdateSyncPointSystemSettings;
	if (sync.Enabled)
	{
		Registration registration = Bind<&Scene::UpdateSyncPointSystem>(*this, sync.Registration, sync.Registration.Phase, sync.Registration.Priority);
		const bool bound = m_TimeManager.RegisterWithRunner(registration);
		sync.Registration.RunnerID = registration.RunnerID;
		if (bound)
			VN_CORE_INFO_TAG("Sync", "SyncPointSystem bound: runner='{}' id={} requestedHz={} actualHz={}", sync.Registration.RunnerName, sync.Registration.RunnerID,
				sync.Registration.RunnerFrequency, m_TimeManager.GetRunnerFrequencyHz(sync.Registration.RunnerID));
		else
			VN_CORE_ERROR_TAG("Sync", "SyncPointSystem not bound: no runner slot is left for runner '{}'", sync.Registration.RunnerName);
	}

	RegisterBlock<&Scene::UpdateGrpcStepCapture>(*this, settings.UpdateGrpcStepCaptureSettings);
	m_TimeManager.ResumePhaseCaching();
}

void Scene::GateStepsOnExternalActions(uint8_t runner)
{
	// A step of the gated runner starts only once the outside client's action is there; while it
	// is missing the frame goes on and the step is tried again next frame, so the editor never
	// freezes. UpdateExternalActionGate then consumes the action inside the step.
	m_TimeManager.SetStepGate([runner](uint32_t dueRunners) {
		return (dueRunners & (1u << runner)) == 0 || ExternalActionGate::WaitForActionAvailable();
	});
}

void Scene::OnUpdateRuntime(Timestep timestep)
{
	m_TimeManager.OnFrame(timestep);
}

void Scene::OnUpdateEditor(Timestep timestep)
{
	const StepContext step{ int64_t(double(timestep.GetSeconds()) * 1e9), 0, nullptr };
	auto ignoreEvent = [](void*, Identifier) {};
	if (m_UpdateAnimationInEditor)
		UpdateAnimation(step, false, ignoreEvent);
	if (m_UpdateRobotControllersInEditor)
		UpdateRobotControllers(step, false, ignoreEvent);
}

// --- Step members --------------------------------------------------------------------------------

void Scene::InvokeCSharpUpdateCallbacks(const StepContext& step, const char* methodName, float* outMilliseconds)
{
	if (!m_ShouldSimulate || !m_IsPlaying)
		return;
	// Events that network threads queued for scripts run here, on the main thread, first.
	ScriptCallbackQueue::RunPending();

	const float seconds = Timestep(step);
	const auto start = std::chrono::steady_clock::now();
	ScriptEngine& engine = ScriptEngine::GetMutable();
	engine.InvokeStaticMethod("Vorna.Timer", "Internal_Tick", seconds);

	// Scripts may destroy entities while the pass runs, so it walks a snapshot of the handles and
	// skips entities that are gone or lost their script meanwhile.
	const std::vector<ECS::EntityHandle> scripted = Snapshot(m_Registry.view<ScriptComponent>());
	for (ECS::EntityHandle handle : scripted)
	{
		if (!m_Registry.valid(handle) || !m_Registry.all_of<ScriptComponent>(handle))
			continue;
		Entity entity(handle, this);
		const ScriptComponent& script = m_Registry.get<ScriptComponent>(handle);
		if (engine.IsValidScript(entity.Domain(), script.ScriptID) && script.ManagedInstance)
			script.ManagedInstance.InvokeMethod(methodName, seconds);
		else
			LogInvalidScript(entity, script.ScriptID);
	}

	if (outMilliseconds)
		*outMilliseconds = MillisecondsSince(start);
}

void Scene::UpdateScriptsOnPreUpdate(const StepContext& step)
{
	InvokeCSharpUpdateCallbacks(step, "OnPreUpdate", nullptr);
}

void Scene::UpdateScriptsOnUpdate(const StepContext& step)
{
	InvokeCSharpUpdateCallbacks(step, "OnUpdate", &m_ScriptUpdateTime);
}

void Scene::UpdateScriptsOnPhysicsUpdate(const StepContext& step)
{
	InvokeCSharpUpdateCallbacks(step, "OnPhysicsUpdate", nullptr);
}

void Scene::UpdateScriptsOnLateUpdate(const StepContext& step)
{
	InvokeCSharpUpdateCallbacks(step, "OnLateUpdate", &m_ScriptLateUpdateTime);
	RunPostUpdateQueue();
}

void Scene::UpdateScriptsOnPostUpdate(const StepContext& step)
{
	InvokeCSharpUpdateCallbacks(step, "OnPostUpdate", nullptr);
}

void Scene::UpdateFreeScriptsPreAcquisition(const StepContext& step)
{
	InvokeCSharpUpdateCallbacks(step, "OnFreePreUpdate", nullptr);
}

void Scene::UpdateFreeScriptsPostExport(const StepContext& step)
{
	InvokeCSharpUpdateCallbacks(step, "OnFreePostUpdate", nullptr);
}

void Scene::UpdateAudioSceneSubsystem(const StepContext& step)
{
	AudioSceneSubsystem::SceneUpdate(Timestep(step), *this, std::nullopt);
}

void Scene::UpdateExternalActionGate(const StepContext&)
{
	ExternalActionGate::WaitForAction();
}

void Scene::UpdateBox2DPhysics(const StepContext& step)
{
	GetBox2DWorld()->Step(Timestep(step), Box2DVelocityIterations, Box2DPositionIterations);
}

void Scene::Update2DPhysicsTransforms(const StepContext&)
{
	for (ECS::EntityHandle handle : m_Registry.view<RigidBody2DComponent>())
	{
		const b2Body* body = m_Registry.get<RigidBody2DComponent>(handle).RuntimeBody;
		if (!body)
			continue;
		TransformComponent& transform = m_Registry.get<TransformComponent>(handle);
		const b2Vec2& position = body->GetPosition();
		transform.Translation.x = position.x;
		transform.Translation.y = position.y;
		glm::vec3 euler = transform.GetRotationEuler();
		euler.z = body->GetAngle();
		transform.SetRotationEuler(euler);
	}
}

void Scene::UpdateJoltAcquisition(const StepContext& step)
{
	GetPhysicsScene()->UpdateAcquisition(step);
}

void Scene::UpdateJoltControl(const StepContext& step)
{
	GetPhysicsScene()->UpdateControl(step);
}

void Scene::UpdateJoltPhysics(const StepContext& step)
{
	const auto start = std::chrono::steady_clock::now();
	GetPhysicsScene()->UpdatePhysics(step);
	m_PhysicsStepTime = MillisecondsSince(start);
}

void Scene::UpdateJoltValidation(const StepContext& step)
{
	GetPhysicsScene()->UpdateValidation(step);
}

void Scene::UpdateJoltExport(const StepContext& step)
{
	GetPhysicsScene()->UpdateExport(step);
}

void Scene::UpdateMujocoAcquisitionPrep(const StepContext&)
{
	ForEachMujocoInstance(m_MujocoInstanceCache, [this](const MujocoCacheEntry& entry) {
		entry.Instance->SetSceneRootTransform(GetWorldSpaceTransformMatrix(entry.Entity));
	});
}

void Scene::UpdateMujocoAcquisition(const StepContext& step)
{
	ForEachMujocoInstance(m_MujocoInstanceCache, [&step](const MujocoCacheEntry& entry) { entry.Instance->SimulateAcquisition(step); });
}

void Scene::UpdateMujocoControl(const StepContext& step)
{
	ForEachMujocoInstance(m_MujocoInstanceCache, [&step](const MujocoCacheEntry& entry) { entry.Instance->SimulateControl(step); });
}

void Scene::UpdateMujocoPhysics(const StepContext& step)
{
	ForEachMujocoInstance(m_MujocoInstanceCache, [&step](const MujocoCacheEntry& entry) { entry.Instance->SimulatePhysics(step); });
}

void Scene::UpdateMujocoExport(const StepContext&)
{
	const Ref<Scene> self(this);
	ForEachMujocoInstance(m_MujocoInstanceCache, [&self](const MujocoCacheEntry& entry) { entry.Instance->SyncTransforms(self); });
}

void Scene::UpdateMujocoSingle(const StepContext& step)
{
	const Ref<Scene> self(this);
	ForEachMujocoInstance(m_MujocoInstanceCache, [&](const MujocoCacheEntry& entry) {
		entry.Instance->SetSceneRootTransform(GetWorldSpaceTransformMatrix(entry.Entity));
		entry.Instance->SimulateAcquisition(step);
		entry.Instance->SimulateControl(step);
		entry.Instance->SimulatePhysics(step);
		entry.Instance->SyncTransforms(self);
	});
}

void Scene::UpdateMujocoSubsteps(const StepContext& step)
{
	const Ref<Scene> self(this);
	const size_t substeps = m_SceneSettings->MujocoSettings.Substeps;
	ForEachMujocoInstance(m_MujocoInstanceCache, [&](const MujocoCacheEntry& entry) {
		entry.Instance->SetSceneRootTransform(GetWorldSpaceTransformMatrix(entry.Entity));
		entry.Instance->SimulateWithSubsteps(step, substeps);
		entry.Instance->SyncTransforms(self);
	});
}

void Scene::UpdateObserverData(const StepContext& step)
{
	m_Observer->OnUpdateData(step);
}

void Scene::UpdateObserverVideo(const StepContext& step)
{
	m_Observer->OnUpdateCameraData(step);
}

void Scene::UpdateSyncPointSystem(const StepContext& step)
{
	m_SyncPointSystem->OnTick(step);
}

void Scene::UpdateGrpcStepCapture(const StepContext&)
{
	if (m_GrpcStepSystem)
		m_GrpcStepSystem->CaptureObservations();
}

// --- Start and stop ------------------------------------------------------------------------------

template<typename TEvent>
void Scene::SendSceneEvent()
{
	if (Application* application = Application::TryGet())
	{
		TEvent event(Ref<Scene>(this));
		application->OnEvent(event);
	}
}

void Scene::OnRuntimeStart()
{
	// An event handler may drop the last outside reference; the scene must outlive this call.
	Ref<Scene> self(this);

	VN_CORE_INFO_TAG("Scene", "Starting scene {}", m_Name);
	EditorAppLog::Warn("OnRuntimeStart Called");

	BindOnRuntimeStartCallbacks();
	BakeMujocoInstancesToCache();
	m_SyncPointSystem->Reset();
	m_IsPlaying = true;
	m_ShouldSimulate = true;
	MiniAudioEngine::SetSceneContext(self);

	SendSceneEvent<ScenePreStartEvent>();
	CreateBox2DWorld();
	CreatePhysicsScene();
	AudioSceneSubsystem::OnSceneStart(*this);
	// Each play run reports every script mistake once again.
	InternalCallsHelpers::ResetReportedCallErrors();
	ScriptEngine::GetMutable().SetSceneContext(self);
	StartScripts();
	GetPhysicsScene()->OnScenePostStart();
	SendSceneEvent<ScenePostStartEvent>();
}

void Scene::OnRuntimeStop()
{
	Ref<Scene> self(this);

	// First, so a step waiting in the gate for an outside client is released at once.
	ExternalActionGate::SetGateActive(false);
	SendSceneEvent<ScenePreStopEvent>();
	m_Observer->StopSession();
	if (m_GrpcStepSystem)
		m_GrpcStepSystem->Reset();
	StopScripts();
	AudioSceneSubsystem::OnSceneStop(*this);
	DestroyPhysicsScene();
	DestroyBox2DWorld();
	m_IsPlaying = false;
	m_ShouldSimulate = false;

	// The script engine would otherwise keep the stopped copy alive until the next play.
	ScriptEngine& engine = ScriptEngine::GetMutable();
	if (engine.GetSceneContext() == self)
		engine.SetSceneContext(nullptr);
	SendSceneEvent<ScenePostStopEvent>();
}

void Scene::OnSimulationStart()
{
	Ref<Scene> self(this);
	SendSceneEvent<ScenePreStartEvent>();
	CreateBox2DWorld();
	CreatePhysicsScene();
	m_ShouldSimulate = true;
	GetPhysicsScene()->OnScenePostStart();
	SendSceneEvent<ScenePostStartEvent>();
}

void Scene::OnSimulationStop()
{
	Ref<Scene> self(this);
	SendSceneEvent<ScenePreStopEvent>();
	DestroyPhysicsScene();
	DestroyBox2DWorld();
	m_ShouldSimulate = false;
	SendSceneEvent<ScenePostStopEvent>();
}

void Scene::StartScripts()
{
	ScriptEngine& engine = ScriptEngine::GetMutable();
	// "OnCreate" may create or destroy entities.
	const std::vector<ECS::EntityHandle> scripted = Snapshot(m_Registry.view<IDComponent, ScriptComponent>());

	for (ECS::EntityHandle handle : scripted)
	{
		Entity entity(handle, this);
		ScriptComponent& script = m_Registry.get<ScriptComponent>(handle);
		if (!engine.IsValidScript(entity.Domain(), script.ScriptID))
		{
			LogInvalidScript(entity, script.ScriptID);
			continue;
		}
		const UUID id = entity.GetUUID();
		// A class that became valid after the scene was loaded has no stored values yet; it
		// starts from the class's defaults instead of stopping play.
		if (!m_ScriptStorage.HasEntityStorage(id))
		{
			VN_CORE_WARN_TAG("Scripting", "Entity {} isn't in script storage; starting its script with default field values", entity.Name());
			m_ScriptStorage.InitializeEntityStorage(script.ScriptID, id);
		}
		script.ManagedInstance = engine.Instantiate(id, m_ScriptStorage, uint64_t(id));
		script.IsRuntimeInitialized = bool(script.ManagedInstance);
	}

	// Every instance exists before the first "OnCreate", so scripts can find each other there.
	for (ECS::EntityHandle handle : scripted)
	{
		if (!m_Registry.valid(handle) || !m_Registry.all_of<ScriptComponent>(handle))
			continue;
		Entity entity(handle, this);
		const ScriptComponent& script = m_Registry.get<ScriptComponent>(handle);
		if (!engine.IsValidScript(entity.Domain(), script.ScriptID))
			continue;
		VN_CORE_VERIFY(script.ManagedInstance, "Script of entity '{}' has no instance", entity.Name());
		script.ManagedInstance.InvokeMethod("OnCreate");
	}
}

void Scene::StopScripts()
{
	ScriptEngine& engine = ScriptEngine::GetMutable();
	const std::vector<ECS::EntityHandle> scripted = Snapshot(m_Registry.view<IDComponent, ScriptComponent>());

	for (ECS::EntityHandle handle : scripted)
	{
		if (!m_Registry.valid(handle) || !m_Registry.all_of<ScriptComponent>(handle))
			continue;
		Entity entity(handle, this);
		ScriptComponent& script = m_Registry.get<ScriptComponent>(handle);
		// A script added while playing never got an instance; it has nothing to end.
		if (!engine.IsValidScript(entity.Domain(), script.ScriptID) || !script.ManagedInstance)
			continue;
		const UUID id = entity.GetUUID();
		VN_CORE_VERIFY(m_ScriptStorage.HasEntityStorage(id), "Script of entity '{}' has an instance but no storage", entity.Name());
		script.ManagedInstance.InvokeMethod("OnDestroy");
		engine.DestroyInstance(id, m_ScriptStorage);
		script.ManagedInstance = {};
		script.IsRuntimeInitialized = false;
	}
}

void StartEntityScripts(Scene& scene, const std::vector<Entity>& entities)
{
	ScriptEngine& engine = ScriptEngine::GetMutable();
	if (entities.empty())
		return;
	if (engine.GetCurrentScene().Raw() != &scene)
	{
		VN_CORE_ERROR_TAG("Scripting", "Scene {} plays but does not run scripts; {} new script(s) not started", scene.GetName(), entities.size());
		return;
	}
	for (Entity entity : entities)
	{
		// An earlier "OnCreate" may have destroyed the entity or removed its script.
		ScriptComponent* found = entity ? entity.TryGetComponent<ScriptComponent>() : nullptr;
		if (!found)
			continue;
		ScriptComponent& script = *found;
		script.ManagedInstance = engine.Instantiate(entity.GetUUID(), scene.GetScriptStorage(), uint64_t(entity.GetUUID()));
		script.IsRuntimeInitialized = bool(script.ManagedInstance);
		// The host has logged why an object could not be made; the rest of the instance goes on.
		if (script.ManagedInstance)
			script.ManagedInstance.InvokeMethod("OnCreate");
	}
}

} // namespace Vorna
