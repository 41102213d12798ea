#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Script/CSharpObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// A C# script on an entity. The field values live in the scene's script storage, keyed by the
// entity's UUID; the component names the class and, while the scene plays, holds the script object.
struct ScriptComponent
{
	UUID ScriptID = 0;                // the managed script class; 0: no script
	CSharpObject ManagedInstance;     // the script object while the scene plays
	std::vector<uint32_t> FieldIDs;   // field ids kept for the script host at run time
	bool IsRuntimeInitialized = false; // the script object has been created and initialised
	std::string PendingFieldsYaml;    // the file's "Fields", kept as YAML text while the class is unavailable
};

} // namespace Vorna
