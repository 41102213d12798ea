#include "Vorna/Net/EnetLibrary.h"

#include <enet/enet.h>

#include <mutex>

namespace Vorna::Net::EnetLibrary {

namespace {
std::mutex s_UsersMutex; // guards s_Users and the library's initialisation
int s_Users = 0;
} // namespace

bool Acquire()
{
	std::scoped_lock lock(s_UsersMutex);
	if (s_Users == 0 && enet_initialize() != 0)
		return false;
	++s_Users;
	return true;
}

void Release()
{
	std::scoped_lock lock(s_UsersMutex);
	if (s_Users > 0 && --s_Users == 0)
		enet_deinitialize();
}

} // namespace Vorna::Net::EnetLibrary
