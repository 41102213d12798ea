#include "Vorna/Script/ScriptGlue/HttpCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

Tessel::String Http_Get(Tessel::String, Tessel::String)
{
	ReportStandIn("Http_Get");
	return {};
}

Tessel::String Http_Post(Tessel::String, Tessel::String, Tessel::String)
{
	ReportStandIn("Http_Post");
	return {};
}

} // namespace Vorna::InternalCalls
