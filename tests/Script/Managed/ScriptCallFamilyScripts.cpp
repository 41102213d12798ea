#include "Script/Managed/ScriptCallFamilyScripts.h"

namespace Vorna::ScriptGlueTest {

std::string ScriptCallFamilyAssemblyPath()
{
	return SCRIPT_CALL_FAMILY_ASSEMBLY;
}

} // namespace Vorna::ScriptGlueTest
