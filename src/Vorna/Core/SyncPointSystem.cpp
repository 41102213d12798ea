#include "Vorna/Core/SyncPointSystem.h"

#include "Vorna/Scene/Scene.h"

namespace Vorna {

SyncPointSystem::SyncPointSystem(Scene* scene)
	: m_Scene(scene)
{
}

void SyncPointSystem::OnTick(const StepContext&)
{
	m_SyncPoint = m_Scene->GetTimeManager().GetSimulatedClock();
	++m_TickCount;
}

// The simulated clock moves only after all phases of a step have run, so it equals the recorded
// tick for every function after the tick in the same step, and never again after that step.
bool SyncPointSystem::IsAtSyncPoint() const
{
	return m_SyncPoint >= 0 && m_SyncPoint == m_Scene->GetTimeManager().GetSimulatedClock();
}

void SyncPointSystem::Reset()
{
	m_SyncPoint = -1;
	m_TickCount = 0;
}

double SyncPointSystem::GetSyncHz() const
{
	const SceneSettings::RunnerBindSettings& settings = m_Scene->GetSettings().UpdateSyncPointSystemSettings;
	if (!settings.Enabled)
		return 0.0;
	return m_Scene->GetTimeManager().GetRunnerFrequencyHz(settings.Registration.RunnerID);
}

} // namespace Vorna
