#pragma once

#include <cstdint>

namespace YAML {
class Emitter;
}

namespace Vorna {

struct FieldStorage;

// Writes one stored script field as the block map {"ID", "Name", "Type", "Value"} at the emitter's
// position. The value is taken from the stored bytes: integers in decimal, Byte in one-character
// form, ULong and the handle types (Entity to Scene) as unsigned 64-bit numbers (handles through
// the file encoder), floats as numbers, vectors as flow sequences, Bool as a boolean, String as
// text; 0 when fewer bytes are stored than the value needs. An array field writes "Value" as a block
// sequence of its elements; an array of strings cannot be stored that way and is written without
// elements, with an error log. Main thread.
void EmitFieldEntry(YAML::Emitter& out, uint32_t fieldId, const FieldStorage& field);

} // namespace Vorna
