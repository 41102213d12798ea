#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Editor/EditorPanel.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Vorna {

// The main-menu menu that lists a panel.
enum class PanelCategory : uint32_t
{
	Edit = 0,
	View = 1,
	Help = 2
};

// One registered panel.
struct PanelData
{
	std::string ID;   // the id it was registered under
	std::string Name; // the name shown in menus and on its window
	Ref<EditorPanel> Panel;
	bool IsOpen = false;
};

// The registry of the editor's panels: each under a string id (kept by the id's hashed name, see
// Identifier) in one of three categories, with a display name and an open flag. It fans the scene
// and project changes out to every panel. Main thread.
class PanelManager
{
public:
	using PanelMap = std::map<uint32_t, PanelData>;

	// Registers the panel. False, logged, when the id is taken in any category: the first
	// registration stays.
	bool AddPanel(PanelCategory category, std::string_view id, std::string_view displayName, bool isOpenByDefault, Ref<EditorPanel> panel);

	// Makes a T from the arguments and registers it; the panel, or null when the id was taken.
	template<typename T, typename... Args>
	Ref<T> AddPanel(PanelCategory category, std::string_view id, std::string_view displayName, bool isOpenByDefault, Args&&... args)
	{
		Ref<T> panel = Ref<T>::Create(std::forward<Args>(args)...);
		return AddPanel(category, id, displayName, isOpenByDefault, panel) ? panel : nullptr;
	}

	// The panel registered under the id; null, logged "Couldn't find panel with id '...'", when none is.
	Ref<EditorPanel> GetPanel(std::string_view id);
	// The registration of the id; null when none (not logged).
	PanelData* GetPanelData(std::string_view id);
	// The panels of one category, by id hash.
	PanelMap& GetPanels(PanelCategory category) { return m_Panels[size_t(category)]; }

	// Hands every panel the scene it shows from now on (null: none).
	void SetSceneContext(const Ref<Scene>& scene);
	// Tells every panel that the project became the active one.
	void OnProjectChanged(const Ref<Project>& project);
	// Tells every panel that the active project is about to close.
	void OnProjectClosing(const Ref<Project>& project);

private:
	template<typename Function>
	void ForEachPanel(Function&& function)
	{
		for (PanelMap& panels : m_Panels)
		{
			for (auto& [hash, data] : panels)
				function(*data.Panel);
		}
	}

	std::array<PanelMap, 3> m_Panels;
};

} // namespace Vorna
