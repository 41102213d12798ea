#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Script/ManagedObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// A C# script on an entity. Its field values live in the scene's script storage, keyed by the
// entity's UUID, not here.
struct ScriptComponent
{
	UUID ScriptID = 0;              // the managed class in the script metadata; 0: no script
	ManagedObject ManagedInstance;  // the script object while the scene runs
	std::vector<uint32_t> FieldIDs; // field ids the script host keeps at run time
	bool IsRuntimeInitialized = false;
	// The scene file's "Fields" kept as YAML text when the class was unknown at load, so that
	// saving does not lose them.
	std::string PendingFieldsYaml;
};

} // namespace Vorna
