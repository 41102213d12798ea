#include "Vorna/Editor/PanelManager.h"

#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Log.h"

namespace Vorna {

bool PanelManager::AddPanel(PanelCategory category, std::string_view id, std::string_view displayName, bool isOpenByDefault, Ref<EditorPanel> panel)
{
	if (GetPanelData(id))
	{
		VN_CORE_ERROR_TAG("PanelManager", "A panel with the id '{}' has already been added", id);
		return false;
	}
	GetPanels(category)[Identifier::Hash(id)] = PanelData{ std::string(id), std::string(displayName), std::move(panel), isOpenByDefault };
	return true;
}

Ref<EditorPanel> PanelManager::GetPanel(std::string_view id)
{
	if (PanelData* data = GetPanelData(id))
		return data->Panel;
	VN_CORE_ERROR_TAG("PanelManager", "Couldn't find panel with id '{0}'", id);
	return nullptr;
}

PanelData* PanelManager::GetPanelData(std::string_view id)
{
	const uint32_t hash = Identifier::Hash(id);
	for (PanelMap& panels : m_Panels)
	{
		if (auto it = panels.find(hash); it != panels.end())
			return &it->second;
	}
	return nullptr;
}

void PanelManager::SetSceneContext(const Ref<Scene>& scene)
{
	ForEachPanel([&](EditorPanel& panel) { panel.SetSceneContext(scene); });
}

void PanelManager::OnProjectChanged(const Ref<Project>& project)
{
	ForEachPanel([&](EditorPanel& panel) { panel.OnProjectChanged(project); });
}

void PanelManager::OnProjectClosing(const Ref<Project>& project)
{
	ForEachPanel([&](EditorPanel& panel) { panel.OnProjectClosing(project); });
}

} // namespace Vorna
