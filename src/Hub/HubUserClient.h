#pragma once

#include "Hub/HubResult.h"

namespace Vorna {

// The hub's user endpoints. Each call makes one blocking request. Any thread.
class HubUserClient
{
public:
	// GET "/api/users/me": the signed-in user's profile.
	static HubResult GetCurrentUser();
};

} // namespace Vorna
