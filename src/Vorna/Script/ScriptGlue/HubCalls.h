#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Hub internal calls of managed scripts: the hub service's reply body as it arrived, or "{}"
// ("[]" for lists, false for the switch) when the request did not succeed. An organisation id other
// than 1 to 128 letters, digits, "_" or "-" is refused without a request. Each call blocks its
// thread for the request. Main thread.
namespace Vorna::InternalCalls {

Tessel::String Hub_GetCurrentUser();
Tessel::String Hub_GetMyOrganizations();
Tessel::String Hub_GetActiveOrganization();
bool Hub_SwitchOrganization(Tessel::String organizationID);
Tessel::String Hub_GetOrganizationMembers(Tessel::String organizationID);
Tessel::String Hub_GetOrganizationStats(Tessel::String organizationID);

} // namespace Vorna::InternalCalls
