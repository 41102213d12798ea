#pragma once

#include "Hub/HubResult.h"

#include <string_view>

namespace Vorna {

// The hub's organisation endpoints. Each call makes one blocking request; an organisation id other
// than 1 to 128 letters, digits, "_" or "-" fails with status 400 and no request. Any thread.
class HubOrgClient
{
public:
	// GET "/api/organizations/my".
	static HubResult GetMyOrganizations();
	// GET "/api/organizations/active".
	static HubResult GetActiveOrganization();
	// POST "/api/organizations/{id}/switch".
	static HubResult SwitchOrganization(std::string_view id);
	// GET "/api/organizations/{id}/members".
	static HubResult GetMembers(std::string_view id);
	// GET "/api/organizations/{id}/stats".
	static HubResult GetStats(std::string_view id);
};

} // namespace Vorna
