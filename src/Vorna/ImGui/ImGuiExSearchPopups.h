#pragma once

#include "Vorna/Asset/AssetTypes.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace Vorna {
class Entity;
class Scene;
class ScriptEngine;
enum class EntityDomain : uint8_t;
}

// The picker popups of the reference rows and the name a reference row shows for an asset. The
// caller opens a popup with ImGui::OpenPopup(popupId); while open it shows a search box with the
// hint, a "CLEAR" entry and the candidates whose names contain the search text. Main thread.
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

// A pick writes `handle` and returns true; "CLEAR" sets `*cleared` and returns true.
bool AssetSearchPopup(const char* popupId, AssetType type, UUID& handle, bool* cleared, const char* hint = "Search Assets",
	ImVec2 size = ImVec2(250, 350));
// The same over the scene's entities (by tag); an empty filter lists every entity.
bool EntitySearchPopup(const char* popupId, const Ref<Scene>& scene, UUID& id, bool* cleared, const char* hint = "Search Entities",
	ImVec2 size = ImVec2(250, 350), const std::function<bool(Entity)>& filter = {});

// The same over the script classes valid in the domain (by full name).
bool ScriptSearchPopup(const char* popupId, const ScriptEngine& engine, UUID& id, EntityDomain domain, bool* cleared,
	const char* hint = "Search Scripts", ImVec2 size = ImVec2(250, 350));

} // namespace Widgets

} // namespace Vorna::ImGuiEx
