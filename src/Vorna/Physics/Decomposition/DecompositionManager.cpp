#include "Vorna/Physics/Decomposition/DecompositionManager.h"

#include <utility>

namespace Vorna {

namespace {

DecompositionManager* s_Installed = nullptr;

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

void DecompositionManager::QueueBakeAll(const Ref<Scene>&)
{
}

void DecompositionManager::StopBakes()
{
}

void DecompositionManager::ProcessBakeTasks()
{
}

Decomposition::BakeOverlayState DecompositionManager::GetBakeOverlayState() const
{
	return {};
}

} // namespace Vorna
