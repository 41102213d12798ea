#include "Vorna/Script/ScriptGlue/AuthCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Auth_Login()
{
	ReportStandIn("Auth_Login");
}

void Auth_Logout()
{
	ReportStandIn("Auth_Logout");
}

bool Auth_IsAuthenticated()
{
	ReportStandIn("Auth_IsAuthenticated");
	return {};
}

Tessel::String Auth_GetIdToken()
{
	ReportStandIn("Auth_GetIdToken");
	return {};
}

Tessel::String Auth_GetUsername()
{
	ReportStandIn("Auth_GetUsername");
	return {};
}

Tessel::String Auth_GetBearerHeader()
{
	ReportStandIn("Auth_GetBearerHeader");
	return {};
}

} // namespace Vorna::InternalCalls
