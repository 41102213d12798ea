#include "Vorna/Editor/SelectionManager.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Events/EditorEvents.h"
#include "Vorna/Scene/Entity.h"

#include <algorithm>

namespace Vorna {

std::unordered_map<UUID, std::vector<UUID>> SelectionManager::s_Contexts;
std::unordered_map<UUID, SelectionManager::MeshHitInfo> SelectionManager::s_LastMeshHits;
std::unordered_map<UUID, SelectionManager::DetailRegionSelection> SelectionManager::s_SelectedDetailRegions;

namespace {

bool Contains(const std::vector<UUID>& selection, UUID entityID)
{
	return std::find(selection.begin(), selection.end(), entityID) != selection.end();
}

} // namespace

void SelectionManager::Announce(UUID context, UUID entityID, bool selected)
{
	if (Application* application = Application::TryGet())
		application->DispatchEvent<SelectionChangedEvent, false>(context, entityID, selected);
}

void SelectionManager::Select(UUID context, UUID entityID)
{
	std::vector<UUID>& selection = s_Contexts[context];
	if (Contains(selection, entityID))
		return;
	selection.push_back(entityID);
	Announce(context, entityID, true);
}

void SelectionManager::Deselect(UUID entityID)
{
	for (auto& [context, selection] : s_Contexts)
	{
		auto it = std::find(selection.begin(), selection.end(), entityID);
		if (it == selection.end())
			continue;
		Announce(context, entityID, false);
		selection.erase(it);
		return;
	}
}

void SelectionManager::Deselect(UUID context, UUID entityID)
{
	std::erase(s_Contexts[context], entityID);
}

void SelectionManager::DeselectWithEvent(UUID context, UUID entityID)
{
	auto found = s_Contexts.find(context);
	if (found == s_Contexts.end())
		return;
	std::vector<UUID>& selection = found->second;
	auto it = std::find(selection.begin(), selection.end(), entityID);
	if (it == selection.end())
		return;
	Announce(context, entityID, false);
	selection.erase(it);
}

void SelectionManager::DeselectAllOf(UUID context, std::vector<UUID>& selection)
{
	for (UUID entityID : selection)
		Announce(context, entityID, false);
	selection.clear();
	s_SelectedDetailRegions.erase(context);
}

void SelectionManager::DeselectAll()
{
	for (auto& [context, selection] : s_Contexts)
		DeselectAllOf(context, selection);
	// A region may be stored for a context that never held a selection.
	s_SelectedDetailRegions.clear();
}

void SelectionManager::DeselectAll(UUID context)
{
	DeselectAllOf(context, s_Contexts[context]);
}

bool SelectionManager::IsSelected(UUID entityID)
{
	return std::any_of(s_Contexts.begin(), s_Contexts.end(), [entityID](const auto& entry) { return Contains(entry.second, entityID); });
}

bool SelectionManager::IsSelected(UUID context, UUID entityID)
{
	return Contains(s_Contexts[context], entityID);
}

bool SelectionManager::IsEntityOrAncestorSelected(Entity entity)
{
	for (; entity.IsValid(); entity = entity.GetParent())
	{
		if (IsSelected(entity.GetUUID()))
			return true;
	}
	return false;
}

bool SelectionManager::IsEntityOrAncestorSelected(UUID context, Entity entity)
{
	if (!entity.IsValid())
		return false;
	const std::vector<UUID>& selection = s_Contexts[context];
	for (; entity.IsValid(); entity = entity.GetParent())
	{
		if (Contains(selection, entity.GetUUID()))
			return true;
	}
	return false;
}

UUID SelectionManager::GetSelection(UUID context, size_t index)
{
	const std::vector<UUID>& selection = s_Contexts[context];
	VN_CORE_VERIFY(index < selection.size());
	return selection[index];
}

size_t SelectionManager::GetSelectionCount(UUID context)
{
	return s_Contexts[context].size();
}

const std::vector<UUID>& SelectionManager::GetSelections(UUID context)
{
	return s_Contexts[context];
}

void SelectionManager::SetLastMeshHit(UUID context, const MeshHitInfo& hit)
{
	s_LastMeshHits.insert_or_assign(context, hit);
}

SelectionManager::MeshHitInfo SelectionManager::GetLastMeshHit(UUID context)
{
	auto it = s_LastMeshHits.find(context);
	return it == s_LastMeshHits.end() ? MeshHitInfo{} : it->second;
}

void SelectionManager::ClearLastMeshHit(UUID context)
{
	s_LastMeshHits.erase(context);
}

void SelectionManager::SetSelectedDetailRegion(UUID context, const DetailRegionSelection& selection)
{
	s_SelectedDetailRegions.insert_or_assign(context, selection);
}

SelectionManager::DetailRegionSelection SelectionManager::GetSelectedDetailRegion(UUID context)
{
	auto it = s_SelectedDetailRegions.find(context);
	return it == s_SelectedDetailRegions.end() ? DetailRegionSelection{} : it->second;
}

void SelectionManager::ClearSelectedDetailRegion(UUID context)
{
	s_SelectedDetailRegions.erase(context);
}

} // namespace Vorna
