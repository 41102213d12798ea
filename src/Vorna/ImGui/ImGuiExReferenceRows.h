#pragma once

#include "Vorna/Asset/AssetTypes.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <cstdint>

namespace Vorna {
class Scene;
struct FieldStorage;
enum class EntityDomain : uint8_t;
}

// Property-grid rows that show a script field's entity or asset reference by name on a wide button:
// a click opens a searchable picker (with a "CLEAR" entry), and an entity dragged from the scene
// hierarchy ("scene_entity_hierarchy") or an asset from the content browser ("asset_payload") can
// be dropped on it. Payloads carry 8-byte ids; the first is taken and a shorter payload is ignored.
// Main thread, inside a two-column property grid.
namespace Vorna::ImGuiEx {

// The reference of a single-valued field. While the scene plays the row is disabled, shows the
// stored (edit-time) reference, accepts nothing and writes nothing. Otherwise a pick, clear or drop
// is written to the storage (the live field while bound). True when it changed.
bool PropertyEntityReference(const Ref<Scene>& scene, const char* label, FieldStorage& storage);
// As above for an asset of `type`; a dropped asset of another type is ignored, and a double click
// opens the asset's editor.
bool PropertyAssetReference(const Ref<Scene>& scene, const char* label, FieldStorage& storage, AssetType type);

struct PropertyAssetReferenceSettings;

// The script class of a script component: the class's full name ("None" for an id not valid in the
// domain), a picker of the domain's classes, and a double click that opens the script's source.
// With `recordUndo` a pick or clear is one undo step. True when the id changed.
bool PropertyScriptReference(const char* label, UUID& scriptID, EntityDomain domain, const PropertyAssetReferenceSettings& settings,
	bool recordUndo = true);

// Element `index` of an entity array field: a dropped entity is stored at the index; the "x" button
// beside it sets `removeIndex` to the index. True when a drop changed the element.
bool PropertyEntityReferenceArray(const char* label, UUID& element, const Ref<Scene>& scene, FieldStorage& storage, uint64_t index,
	int64_t& removeIndex);
// Element `index` of an asset array field of `type`: picker, drop (checked against the registry's
// type, nothing loaded) and the "x" button. True when the element changed.
bool PropertyAssetReferenceArray(const char* label, UUID& element, AssetType type, FieldStorage& storage, uint64_t index, int64_t& removeIndex);

// Takes the first 8-byte id of a payload of `type` dropped on the last item into `id`. False when
// nothing was dropped, or a payload shorter than one id.
bool AcceptReferencePayload(const char* type, UUID& id);

} // namespace Vorna::ImGuiEx
