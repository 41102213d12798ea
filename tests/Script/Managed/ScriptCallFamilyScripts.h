#pragma once

#include <string>

namespace Vorna::ScriptGlueTest {

// The assembly of the script-call families' C# test scripts, built beside the other test assemblies.
std::string ScriptCallFamilyAssemblyPath();

} // namespace Vorna::ScriptGlueTest
