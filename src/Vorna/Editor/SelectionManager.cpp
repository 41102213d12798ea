#include "Vorna/Editor/SelectionManager.h"

#include <algorithm>

namespace Vorna {

std::unordered_map<UUID, std::vector<UUID>> SelectionManager::s_Contexts;

void SelectionManager::Select(UUID context, UUID selection)
{
	std::vector<UUID>& selections = s_Contexts[context];
	if (std::find(selections.begin(), selections.end(), selection) == selections.end())
		selections.push_back(selection);
}

void SelectionManager::Deselect(UUID selection)
{
	for (auto& [context, selections] : s_Contexts)
		std::erase(selections, selection);
}

void SelectionManager::DeselectAll(UUID context)
{
	s_Contexts[context].clear();
}

bool SelectionManager::IsSelected(UUID selection)
{
	return std::any_of(s_Contexts.begin(), s_Contexts.end(), [selection](const auto& entry) {
		return std::find(entry.second.begin(), entry.second.end(), selection) != entry.second.end();
	});
}

size_t SelectionManager::GetSelectionCount(UUID context)
{
	return s_Contexts[context].size();
}

const std::vector<UUID>& SelectionManager::GetSelections(UUID context)
{
	return s_Contexts[context];
}

} // namespace Vorna
