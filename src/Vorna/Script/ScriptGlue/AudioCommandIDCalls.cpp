#include "Vorna/Script/ScriptGlue/AudioCommandIDCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint32_t AudioCommandID_Constructor(Tessel::String)
{
	ReportStandIn("AudioCommandID_Constructor");
	return {};
}

} // namespace Vorna::InternalCalls
