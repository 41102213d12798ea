#include "Vorna/Script/ScriptGlue/MessageCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Message_Info(Tessel::String message, float)
{
	ReportStandIn("Message_Info");
	Tessel::String::Free(message);
}

void Message_Warning(Tessel::String message, float)
{
	ReportStandIn("Message_Warning");
	Tessel::String::Free(message);
}

void Message_Error(Tessel::String message, float)
{
	ReportStandIn("Message_Error");
	Tessel::String::Free(message);
}

void Message_Success(Tessel::String message, float)
{
	ReportStandIn("Message_Success");
	Tessel::String::Free(message);
}

} // namespace Vorna::InternalCalls
