#pragma once

// Internal to the scene serializer: brings in yaml-cpp through SceneYaml.h, so only the
// serializer's own .cpp files include it.

#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Script/ScriptHost.h"

#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace Vorna {

class Scene;

// Reads the values of script fields as scene and prefab files store them (the writer is
// EmitFieldEntry): one entry per field beside the entity's "ScriptComponent", {"ID", "Name",
// "Type", "Value"} (older files: "StoredFields" entries {"Name", "Data"}, matched by name). A
// field's bytes in its FieldStorage are the plain value for numbers (Bool four bytes, handles 8
// bytes), the floats of a vector, the UTF-8 text of a String and its NUL, and the elements one
// after another for arrays.
//
// An entry that no longer converts to its field's current type is not lost: it stays as unresolved
// YAML text on the ScriptComponent (PendingFieldsYaml), is written back on save, and is tried again
// by ResolveOrphanScriptFields. Main thread, or the load task that owns the scene.
class ScriptFieldCodec
{
public:
	// Reads each entry of `fields` into `storage` for a class with `classFields`. Entries for
	// fields the class does not have are dropped. Returns the entries that did not convert, in
	// the current entry form, as YAML text of a sequence (empty when every entry converted).
	// `legacyForm`: entries of the older "StoredFields" list.
	static std::string DecodeFieldsInto(const YAML::Node& fields, EntityScriptStorage& storage, std::span<const ScriptFieldInfo> classFields,
	                                    bool legacyForm, UUID entityID);

	// The field ids of the unresolved entries in `pendingFieldsYaml` (text DecodeFieldsInto or the
	// reader kept); empty for text that does not parse. The writer writes these entries in place
	// of the stored values of the same fields.
	static std::unordered_set<uint32_t> GetPendingFieldIDs(const std::string& pendingFieldsYaml);

	// Binds the unresolved entries of every script component of `scene` whose class is now valid:
	// decoded into the entity's storage (made when missing), the entries that still do not convert
	// kept. Failures are logged under "Scripting".
	static void ResolveOrphanScriptFields(Scene& scene);
};

} // namespace Vorna
