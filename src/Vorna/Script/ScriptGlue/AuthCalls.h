#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Auth internal calls of managed scripts: the hub sign-in of the editor's user. Auth_Logout
// blocks its thread for the hub's sign-out request. Main thread.
namespace Vorna::InternalCalls {

void Auth_Login();
void Auth_Logout();
bool Auth_IsAuthenticated();
Tessel::String Auth_GetIdToken();
Tessel::String Auth_GetUsername();
Tessel::String Auth_GetBearerHeader();

} // namespace Vorna::InternalCalls
