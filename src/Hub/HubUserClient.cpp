#include "Hub/HubUserClient.h"

#include "Hub/HubRequest.h"

namespace Vorna {

HubResult HubUserClient::GetCurrentUser()
{
	return HubRequest::Send("GET", "/api/users/me");
}

} // namespace Vorna
