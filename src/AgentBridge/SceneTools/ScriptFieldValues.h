#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Script/ScriptStorage.h"

#include <iosfwd>
#include <optional>
#include <string_view>

namespace Vorna {

struct FieldMetadata;
struct ScriptMetadata;

// How the agent tools show and check an entity's script field values: the type names agents see,
// whether a stored value still fits the class it was made for, and the report's value text.
// Main thread (bound fields are read from their live script objects).
namespace ScriptFieldValues {

// The loaded class with this id (client table, then server); null when none is loaded, as after a
// rebuild that dropped the class. Logs nothing.
const ScriptMetadata* FindScriptClass(UUID scriptClass);

// The name agents see for a value type: "int", "float", "Vector3", "Entity", ...; "unknown" for the
// 8- and 16-bit integers, which the tools cannot set.
std::string_view TypeName(DataType type);
// Entity and asset references that a script needs assigned before it can work. A Scene field is a
// reference too, but one that a script may leave empty.
bool IsRequiredReference(DataType type);

// Whether the stored value was made for the class's field as it is now: the same value type and
// array-ness, and (outside play) a buffer that holds a whole value. A class rebuilt with a field of
// another type leaves a storage that must be neither read nor written as the new type.
bool StorageFits(const FieldStorage& storage, const FieldMetadata& field);

// The field's current value (the live object's during play) as the property report writes it:
// numbers in the stream's form, vectors as "(x, y, z)", "true"/"false", text between double quotes,
// references as unsigned decimals, arrays as "[a, b]". "<type changed>" for a storage that does not
// fit the field, "<unsupported type>" for the types the tools cannot handle.
void WriteReportValue(std::ostream& out, const FieldStorage& storage, const FieldMetadata& field);

// The UUID or handle a reference field holds now; nullopt when it cannot be read (no fit, short buffer).
std::optional<uint64_t> ReadReference(const FieldStorage& storage, const FieldMetadata& field);

} // namespace ScriptFieldValues

} // namespace Vorna
