#include "Vorna/Script/ScriptGlue/TagComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

Tessel::String TagComponent_GetTag(uint64_t)
{
	ReportStandIn("TagComponent_GetTag");
	return {};
}

void TagComponent_SetTag(uint64_t, Tessel::String)
{
	ReportStandIn("TagComponent_SetTag");
}

} // namespace Vorna::InternalCalls
