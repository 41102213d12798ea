#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

class Entity;
class Scene;
class Texture2D;
struct SceneSettings;

// The searchable list from which the user adds one component type to every selected entity at
// once (the inspector's "ADD" button). It offers only the types that at least one selected entity
// can still take, hides the physics families whose back end is off in the scene's settings and a
// few families in the simplified interface, and can be driven from the keyboard alone: type to
// filter, Up and Down to choose, Enter to add, Escape to leave. Each addition records one undo step
// per entity on EditorStack::Get().
//
// The entry list is built once and never changes; which entries show is decided anew each frame.
// Headless callers (agent tools, tests) reach the same entries through GetEntries and add through
// AddToSelection, so they record exactly the undo steps the popup would. Main thread only; Open,
// IsOpen and Draw run inside the same ImGui window (the popup is keyed in that window's id scope).
class AddComponentPopup
{
public:
	struct Entry
	{
		std::string Label;            // drawn for the entry and matched by the search
		Ref<Texture2D> Icon;          // drawn left of the label; null until the editor's icon set is loaded
		bool HideInSimpleUX = false;  // not offered while the SimpleUX setting is on
		bool (*IsAvailable)(const SceneSettings&) = nullptr; // the scene's back end check; null: always
		std::function<bool(Entity)> CanAdd; // whether one valid entity may receive the component
		std::function<void(Entity)> AddTo;  // adds the component to one entity and records the undo step
	};

	static constexpr const char* PopupID = "AddComponentPopup";
	static constexpr float RowHeight = 25.0f; // pixels

	// Builds the 34 entries.
	AddComponentPopup();
	~AddComponentPopup();

	AddComponentPopup(const AddComponentPopup&) = delete;
	AddComponentPopup& operator=(const AddComponentPopup&) = delete;

	// Opens the popup in the current ImGui id scope.
	void Open();
	// Whether the popup is open in the current ImGui id scope.
	bool IsOpen() const;
	// Draws the popup when it is open, adding to the entities of `scene` named by `selection`;
	// `maxHeight` is the tallest the caller allows, in window-local pixels. Selection ids that name
	// no entity of the scene are skipped.
	void Draw(Ref<Scene> scene, std::span<const UUID> selection, float maxHeight);

	const std::vector<Entry>& GetEntries() const { return m_Entries; }
	// The entry with this label, or null.
	const Entry* FindEntry(std::string_view label) const;
	const std::string& GetSearchText() const { return m_SearchText; }
	// The keyboard selection among the entries visible in the last frame; -1 for none.
	int32_t GetSelectedIndex() const { return m_SelectedIndex; }

	// Whether the entry is offered: its back end is on, it is not hidden by `simpleUX`, its label
	// matches `search` (case, spaces and underscores ignored) and at least one selected entity can
	// take it. Nothing is offered for an empty selection.
	static bool IsVisible(const Entry& entry, const Scene& scene, std::span<const UUID> selection, bool simpleUX, std::string_view search);
	// Adds the entry's component to every selected entity that can take it, in selection order, one
	// undo step each; returns how many entities got it.
	static uint32_t AddToSelection(const Entry& entry, Scene& scene, std::span<const UUID> selection);

private:
	// Appends the entries in their fixed order. (AddComponentActions.cpp)
	void Populate();

	// An entry for T, not offered to an entity holding all of `Excluded...` (none: never blocked).
	template<typename T, typename... Excluded>
	void Add(std::string label, bool (*isAvailable)(const SceneSettings&), bool hideInSimpleUX);
	// An entry for T whose add action runs `init(entity, component)` after adding; what `init`
	// changes outside the component is not recorded.
	template<typename T, typename Init>
	void Add(std::string label, Init init, bool (*isAvailable)(const SceneSettings&), bool hideInSimpleUX);

	// The popup's body, between its begin and end.
	void RenderContent(const Ref<Scene>& scene, std::span<const UUID> selection, float maxHeight);
	// Draws one row of the list; returns whether it was chosen this frame.
	bool DrawRow(const Entry& entry, int32_t index, bool selectionMoved);

	std::vector<Entry> m_Entries;
	std::string m_SearchText;
	int32_t m_SelectedIndex = -1; // among the entries visible in the current frame; -1: none
	bool m_FocusSearch = true;    // the search box should take keyboard focus
};

} // namespace Vorna
