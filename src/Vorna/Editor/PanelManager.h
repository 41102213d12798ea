#pragma once

#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Editor/EditorPanel.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorna {

// The main-menu menu that lists a panel; the value indexes the manager's registries.
enum class PanelCategory : uint32_t
{
	Edit = 0,
	View = 1,
	Help = 2
};

// The editor modes a panel exists in (a set of flags).
enum class PanelUXMode : uint8_t
{
	Advanced = 1, // the normal editor
	Simple = 2,   // the simplified front end
	Both = 3
};

// One registered panel.
struct PanelData
{
	const char* ID = "";   // the string id; not owned (a literal that outlives the registry)
	const char* Name = ""; // menu label and sort key; not owned
	Ref<EditorPanel> Panel;
	PanelUXMode UXMode = PanelUXMode::Both;
	bool IsOpen = false;
	uint32_t WindowClassId = 0;    // ImGui window class of the panel's window; 0 = none
	uint32_t DockGroupClassId = 0; // the dock manager's group; only it reads and writes this
	uint32_t DockNodeFlags = 0;    // ImGui dock-node flags forced on the node hosting the window

	// Whether the panel exists in simple mode (`simpleMode` true) or in the normal editor.
	bool IsVisible(bool simpleMode) const { return (uint8_t(UXMode) & (simpleMode ? 2 : 1)) != 0; }
	// Whether the panel exists in any of the given modes.
	bool IsVisible(PanelUXMode modes) const { return (uint8_t(UXMode) & uint8_t(modes)) != 0; }
};

// The registry of the editor's dockable panels: each under the hash of its string id (the
// Identifier hash) in one of three categories. It draws them once per frame in name order, fans
// events and scene and project changes out to every panel, and keeps their open flags (and what
// each panel chooses to save) in a YAML layout file. Main thread.
class PanelManager
{
public:
	using PanelMap = std::unordered_map<uint32_t, PanelData>;

	// Makes a T from the arguments and registers it; the panel, or null when the category already
	// holds the id (logged; the new panel is released again).
	template<typename T, typename... Args>
	Ref<T> AddPanel(PanelCategory category, const char* id, const char* displayName, PanelUXMode uxMode, bool isOpenByDefault, Args&&... args)
	{
		Ref<T> panel = Ref<T>::Create(std::forward<Args>(args)...);
		return AddPanel<T>(category, PanelData{ id, displayName, panel, uxMode, isOpenByDefault, 0, 0, 0 });
	}

	// Registers a copy of the data; its panel as a T, or null when the category already holds the
	// id (logged "A panel with the id '...' has already been added."; the first registration stays).
	template<typename T>
	Ref<T> AddPanel(PanelCategory category, const PanelData& data)
	{
		if (!AddPanelData(category, data))
			return nullptr;
		return Ref<T>(dynamic_cast<T*>(data.Panel.Raw()));
	}

	// The panel registered under the id (Edit, then View, then Help); null, logged, when no
	// category holds it or when it is not a T.
	template<typename T = EditorPanel>
	Ref<T> GetPanel(std::string_view id) const
	{
		const PanelData* data = FindPanelData(id, true);
		if (!data)
			return nullptr;
		T* panel = dynamic_cast<T*>(data->Panel.Raw());
		if (!panel)
			LogWrongPanelType(id, typeid(T));
		return Ref<T>(panel);
	}

	// The registration of the id (first hit in the order Edit, View, Help); null when none (not
	// logged). Valid until the entry is removed or the manager is destroyed.
	PanelData* GetPanelData(uint32_t id);
	const PanelData* GetPanelData(uint32_t id) const;
	PanelData* GetPanelData(std::string_view id) { return GetPanelData(Identifier::Hash(id)); }
	const PanelData* GetPanelData(std::string_view id) const { return GetPanelData(Identifier::Hash(id)); }

	// Unregisters the id from the first category holding it, sorted views included, which
	// releases the panel; logged when none holds it.
	void RemovePanel(std::string_view id);
	// Rebuilds the name-ordered views that drawing walks; called after the last AddPanel.
	void SortPanels();

	// Draws every panel shown in the current mode, category by category in name order, and saves
	// the layout when the user closed one. Nothing without an ImGui frame. Main thread, inside the
	// ImGui frame.
	void OnImGuiRender();
	// Hands the event to every panel, open or not, whether or not one marked it handled.
	void OnEvent(Event& event);
	// Hands every panel the scene it shows from now on (null: none).
	void SetSceneContext(const Ref<Scene>& scene);
	// Tells every panel that the project became the active one, then reads the layout file.
	void OnProjectChanged(const Ref<Project>& project);
	// Tells every panel that the active project is about to close.
	void OnProjectClosing(const Ref<Project>& project);

	// Writes the layout file (the override, else the default one) through a temporary sibling;
	// a failure is logged as a warning naming the file and nothing else changes.
	void Serialize() const;
	// Applies the layout file's open flags and panel states. No file: nothing changes. A file that
	// is not a layout file: logged "Failed to load <file> because the file appears to be
	// corrupted!" on the editor's console, and nothing changes.
	void Deserialize();
	// <persistent storage>/PindoEditor/EditorLayout.yaml; empty when the storage folder cannot be had.
	std::filesystem::path GetDefaultLayoutFile() const;
	// The file Serialize and Deserialize use: the override when set, else the default.
	std::filesystem::path GetLayoutFile() const;
	// Uses `path` in place of the default layout file; an empty path restores the default.
	void SetLayoutFilePath(const std::filesystem::path& path) { m_LayoutFileOverride = path; }

	// One category's registry, for walking and changing entries.
	PanelMap& GetPanels(PanelCategory category) { return m_Panels[size_t(category)]; }
	const PanelMap& GetPanels(PanelCategory category) const { return m_Panels[size_t(category)]; }
	// One category's entries in name order, as of the last SortPanels.
	const std::vector<PanelData*>& GetSortedPanels(PanelCategory category) const { return m_SortedPanels[size_t(category)]; }

private:
	bool AddPanelData(PanelCategory category, const PanelData& data);
	const PanelData* FindPanelData(std::string_view id, bool logMissing) const;
	static void LogWrongPanelType(std::string_view id, const std::type_info& type);
	void DrawPanel(PanelData& data, bool simpleMode);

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
	std::array<std::vector<PanelData*>, 3> m_SortedPanels;
	std::filesystem::path m_LayoutFileOverride; // empty: the default layout file
};

} // namespace Vorna
