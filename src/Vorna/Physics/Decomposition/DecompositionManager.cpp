#include "Vorna/Physics/Decomposition/DecompositionManager.h"

#include "Vorna/Physics/Decomposition/BakeQueue.h"
#include "Vorna/Scene/Scene.h"

#include <utility>

namespace Vorna {

namespace {

DecompositionManager* s_Installed = nullptr;

Decomposition::BakeQueue& Queue()
{
	static Decomposition::BakeQueue s_Queue;
	return s_Queue;
}

} // namespace

DecompositionManager& DecompositionManager::Get()
{
	static DecompositionManager s_BuiltIn;
	return s_Installed ? *s_Installed : s_BuiltIn;
}

DecompositionManager* DecompositionManager::SetInstance(DecompositionManager* manager)
{
	return std::exchange(s_Installed, manager);
}

void DecompositionManager::QueueBake(UUID sceneID, UUID entityID, UUID mesh, const Decomposition::Settings& settings, const std::string& name)
{
	Queue().QueueBake(sceneID, entityID, mesh, settings, name);
}

void DecompositionManager::QueueBakeAll(const Ref<Scene>& scene)
{
	if (scene)
		Queue().QueueBakeAll(*scene);
}

bool DecompositionManager::IsBakeRunning(UUID entityID) const
{
	return Queue().IsBakeRunning(entityID);
}

void DecompositionManager::StopBakes()
{
	Queue().StopBakes();
}

void DecompositionManager::ProcessBakeTasks()
{
	Queue().ProcessBakeTasks();
}

Decomposition::BakeOverlayState DecompositionManager::GetBakeOverlayState() const
{
	return Queue().GetBakeOverlayState();
}

} // namespace Vorna
