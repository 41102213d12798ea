#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Hub internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

Tessel::String Hub_GetCurrentUser();
Tessel::String Hub_GetMyOrganizations();
Tessel::String Hub_GetActiveOrganization();
bool Hub_SwitchOrganization(Tessel::String organizationID);
Tessel::String Hub_GetOrganizationMembers(Tessel::String organizationID);
Tessel::String Hub_GetOrganizationStats(Tessel::String organizationID);

} // namespace Vorna::InternalCalls
