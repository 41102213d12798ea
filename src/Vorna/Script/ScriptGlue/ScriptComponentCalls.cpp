#include "Vorna/Script/ScriptGlue/ScriptComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void* ScriptComponent_GetInstance(uint64_t)
{
	ReportStandIn("ScriptComponent_GetInstance");
	return nullptr;
}

} // namespace Vorna::InternalCalls
