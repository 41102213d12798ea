#include "Vorna/Script/ScriptGlue/HubCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

Tessel::String Hub_GetCurrentUser()
{
	ReportStandIn("Hub_GetCurrentUser");
	return {};
}

Tessel::String Hub_GetMyOrganizations()
{
	ReportStandIn("Hub_GetMyOrganizations");
	return {};
}

Tessel::String Hub_GetActiveOrganization()
{
	ReportStandIn("Hub_GetActiveOrganization");
	return {};
}

bool Hub_SwitchOrganization(Tessel::String)
{
	ReportStandIn("Hub_SwitchOrganization");
	return {};
}

Tessel::String Hub_GetOrganizationMembers(Tessel::String)
{
	ReportStandIn("Hub_GetOrganizationMembers");
	return {};
}

Tessel::String Hub_GetOrganizationStats(Tessel::String)
{
	ReportStandIn("Hub_GetOrganizationStats");
	return {};
}

} // namespace Vorna::InternalCalls
