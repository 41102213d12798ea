#pragma once

#include "Vorna/Asset/AssetTypes.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace Vorna {
class Entity;
class Scene;
class ScriptEngine;
enum class EntityDomain : uint8_t;
}

// The pickers behind reference fields: a popup with a search field, an optional "CLEAR" button and
// a scrolling list filtered by the search text (case-insensitive; every word must occur). The
// caller opens a popup with ImGui::OpenPopup(popupId); a picker returns true in the frame the user
// picks an entry (written to the reference at once) or presses "CLEAR" (which sets *cleared and
// leaves the reference, except that the item picker's index becomes -1), and the popup then
// closes. Each picker function keeps one search text, emptied whenever one of its popups opens.
// Only size.x is used: the popup's width. Main thread, inside an ImGui frame.
namespace Vorna::ImGuiEx {

// Options of the reference rows.
struct PropertyAssetReferenceSettings
{
	bool AdvanceToNextColumn = true;
	bool NoItemSpacing = false;
	float WidthOffset = 0.0f;
	ImVec4 ButtonLabelColor = ImGui::ColorConvertU32ToFloat4(IM_COL32(192, 192, 192, 255));
	ImVec4 ButtonLabelColorError = ImGui::ColorConvertU32ToFloat4(IM_COL32(230, 51, 51, 255));
	bool ShowFullFilePath = false;
};

// {valid, name}: {false, "Null"} when the active asset manager does not know the handle (0
// included); else the asset file's stem (its whole path with ShowFullFilePath), with " (Missing)"
// appended and valid false when the file is gone.
std::pair<bool, std::string> AssetValidityAndName(UUID handle, const PropertyAssetReferenceSettings& settings = {});

namespace Widgets {

// The active project's registered assets of the given types, by file stem, sorted by stem and then
// by path (byte-wise: capitals first), each with its type on the right and its path as a tooltip.
// Nothing without an active project.
bool AssetSearchPopup(const char* popupId, UUID& selected, bool* cleared, const char* hint, ImVec2 size, std::initializer_list<AssetType> types);
bool AssetSearchPopup(const char* popupId, AssetType type, UUID& selected, bool* cleared, const char* hint = "Search Assets",
	ImVec2 size = ImVec2(250, 350));

// The scene's entities that have an id and a tag, by tag, in the registry's view order; an empty
// filter lists every one, else only those it accepts.
bool EntitySearchPopup(const char* popupId, const Ref<Scene>& scene, UUID& selected, bool* cleared, const char* hint = "Search Entities",
	ImVec2 size = ImVec2(250, 350), const std::function<bool(Entity)>& filter = {});

// The script classes of the domain (the server table for Server, the client table otherwise), by
// full name, in the table's order.
bool ScriptSearchPopup(const char* popupId, const ScriptEngine& engine, UUID& selected, EntityDomain domain, bool* cleared,
	const char* hint = "Search Scripts", ImVec2 size = ImVec2(250, 350));

// An index into a list of `count` names. `nameOf` is called every frame, open or not, with the
// selected index (-1 after "CLEAR"; a null name reads as empty); every entry whose name equals the
// selected one shows as selected.
bool ItemSearchPopup(const char* popupId, int& selected, int count, const std::function<const char*(int)>& nameOf, bool* cleared,
	const char* hint = "Search", ImVec2 size = ImVec2(250, 350));

} // namespace Widgets

} // namespace Vorna::ImGuiEx
