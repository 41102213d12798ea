#include "Vorna/Script/ScriptGlue/LogCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Log_LogMessage(int32_t, Tessel::String message)
{
	ReportStandIn("Log_LogMessage");
	Tessel::String::Free(message);
}

} // namespace Vorna::InternalCalls
