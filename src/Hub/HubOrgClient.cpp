#include "Hub/HubOrgClient.h"

#include "Hub/HubRequest.h"

#include <string>

namespace Vorna {

namespace {

HubResult ForOrganization(std::string_view method, std::string_view id, std::string_view endpoint)
{
	if (!HubRequest::IsValidOrganizationId(id))
		return HubRequest::RefuseOrganizationId(id);
	return HubRequest::Send(method, "/api/organizations/" + std::string(id) + "/" + std::string(endpoint), method == "POST" ? "{}" : "");
}

} // namespace

HubResult HubOrgClient::GetMyOrganizations()
{
	return HubRequest::Send("GET", "/api/organizations/my");
}

HubResult HubOrgClient::GetActiveOrganization()
{
	return HubRequest::Send("GET", "/api/organizations/active");
}

HubResult HubOrgClient::SwitchOrganization(std::string_view id)
{
	return ForOrganization("POST", id, "switch");
}

HubResult HubOrgClient::GetMembers(std::string_view id)
{
	return ForOrganization("GET", id, "members");
}

HubResult HubOrgClient::GetStats(std::string_view id)
{
	return ForOrganization("GET", id, "stats");
}

} // namespace Vorna
