#include "Vorna/Script/ScriptGlue/AuthCalls.h"

#include "Hub/AuthService.h"

namespace Vorna::InternalCalls {

void Auth_Login()
{
	AuthService::Get().StartLoginFlow();
}

void Auth_Logout()
{
	AuthService::Get().Logout();
}

bool Auth_IsAuthenticated()
{
	return AuthService::Get().IsAuthenticated();
}

Tessel::String Auth_GetIdToken()
{
	return Tessel::String::New(AuthService::Get().GetIdToken());
}

Tessel::String Auth_GetUsername()
{
	return Tessel::String::New(AuthService::Get().GetUsername());
}

Tessel::String Auth_GetBearerHeader()
{
	return Tessel::String::New(AuthService::Get().GetBearerHeader());
}

} // namespace Vorna::InternalCalls
