#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorna {
class Scene;
struct FieldMetadata;
struct FieldStorage;
}

// The property-grid editors of script fields: a row per single value, chosen by the field's data
// type and its editor attributes, and the array editor (header, Length row, a row per element).
// Each frame that changes the storage pushes one undo step holding the whole value before it.
// Main thread, inside a two-column property grid.
namespace Vorna::ImGuiEx {

// One single-valued field. `label` must end at a terminator; `metadata` may be null (plain rows).
// True when the value changed in this frame; a data type outside the enumeration draws nothing.
bool DrawFieldValue(const Ref<Scene>& scene, std::string_view label, FieldStorage& storage, const FieldMetadata* metadata);

// What the Int32 choice rows show for `value`: the dropdown's label (a value below the list shows
// the first, one past it the last), or the bitmask's labels of the set bits joined by ", " (label i
// stands for bit i mod 32; "(none)" when none is set). Empty for a field with neither attribute.
std::string ChoicePreview(int32_t value, const FieldMetadata& metadata);

// One array field: its name, a Length row (negative lengths become 0; more than MaxArrayLength is
// refused with a message) and an element row each with an "x" to remove it (Boolean elements have
// none). Bound rows read and write the live array. True when the length changed, an element was
// removed or a Boolean element changed.
bool DrawFieldArray(const Ref<Scene>& scene, std::string_view name, FieldStorage& storage, const FieldMetadata* metadata);

// The largest length the Length row allocates.
inline constexpr int32_t MaxArrayLength = 65536;

} // namespace Vorna::ImGuiEx
