#include "Vorna/Scene/Scene.h"

#include "Vorna/Core/Log.h"

namespace Vorna {

Scene::Scene()
	: m_TimeManager(this), m_SyncPointSystem(this)
{
	InitTimeRunners();
}

void Scene::InitTimeRunners()
{
	m_TimeManager.GetOrCreateRunner(50.0, "Robot");
	m_TimeManager.GetOrCreateRunner(30.0, "Capture");
}

void Scene::OnRuntimeStart()
{
	m_SyncPointSystem.Reset();
	BindOnRuntimeStartCallbacks();
}

void Scene::BindOnRuntimeStartCallbacks()
{
	m_TimeManager.PausePhaseCaching();
	if (!m_Settings.Runners.empty())
		m_TimeManager.SetRunnerConfigurations(m_Settings.Runners);

	SceneSettings::SyncPointSettings& sync = m_Settings.UpdateSyncPointSystemSettings;
	if (sync.Enabled)
	{
		auto registration = TimeManager::RunnerRegistration::FromMember<Scene, &Scene::UpdateSyncPointSystem>(this, sync.Runner, sync.Phase, sync.Priority);
		const bool bound = m_TimeManager.RegisterWithRunner(registration);
		sync.Runner.ID = registration.RunnerID;
		if (bound)
			VN_CORE_INFO_TAG("Sync", "SyncPointSystem bound: runner='{}' id={} requestedHz={} actualHz={}", sync.Runner.Name, sync.Runner.ID, sync.Runner.Frequency, m_TimeManager.GetRunnerFrequencyHz(sync.Runner.ID));
		else
			VN_CORE_ERROR_TAG("Sync", "SyncPointSystem not bound: no runner slot is left for runner '{}'", sync.Runner.Name);
	}
	m_TimeManager.ResumePhaseCaching();
}

void Scene::OnUpdateRuntime(Timestep timestep)
{
	m_TimeManager.OnFrame(timestep);
}

void Scene::UpdateSyncPointSystem(const StepContext& context)
{
	m_SyncPointSystem.OnTick(context);
}

} // namespace Vorna
