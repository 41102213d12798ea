#include "Vorna/Script/ApplicationCalls.h"

#include "Vorna/Platform/Platform.h"

namespace Vorna::InternalCalls {

void Application_RequestEnterPlayMode()
{
}

void Application_RequestExitPlayMode()
{
}

float Application_GetTime()
{
	return float(Platform::GetTime());
}

} // namespace Vorna::InternalCalls
