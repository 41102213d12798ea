#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Auth internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Auth_Login();
void Auth_Logout();
bool Auth_IsAuthenticated();
Tessel::String Auth_GetIdToken();
Tessel::String Auth_GetUsername();
Tessel::String Auth_GetBearerHeader();

} // namespace Vorna::InternalCalls
