#include "Vorna/Script/ScriptGlue/HubCalls.h"

#include "Hub/HubOrgClient.h"
#include "Hub/HubUserClient.h"

#include <string_view>

namespace Vorna::InternalCalls {

namespace {

Tessel::String BodyOr(const HubResult& result, std::string_view fallback)
{
	return Tessel::String::New(result.Success && !result.Body.empty() ? std::string_view(result.Body) : fallback);
}

std::string_view IdOf(const Tessel::String& id)
{
	return id.m_Text ? std::string_view(id.m_Text) : std::string_view();
}

} // namespace

Tessel::String Hub_GetCurrentUser()
{
	return BodyOr(HubUserClient::GetCurrentUser(), "{}");
}

Tessel::String Hub_GetMyOrganizations()
{
	return BodyOr(HubOrgClient::GetMyOrganizations(), "[]");
}

Tessel::String Hub_GetActiveOrganization()
{
	return BodyOr(HubOrgClient::GetActiveOrganization(), "{}");
}

bool Hub_SwitchOrganization(Tessel::String organizationID)
{
	return HubOrgClient::SwitchOrganization(IdOf(organizationID)).Success;
}

Tessel::String Hub_GetOrganizationMembers(Tessel::String organizationID)
{
	return BodyOr(HubOrgClient::GetMembers(IdOf(organizationID)), "[]");
}

Tessel::String Hub_GetOrganizationStats(Tessel::String organizationID)
{
	return BodyOr(HubOrgClient::GetStats(IdOf(organizationID)), "{}");
}

} // namespace Vorna::InternalCalls
