#include "Vorna/Utilities/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace Vorna {

bool EnsureCurlGlobal()
{
	static std::mutex s_Mutex;
	static bool s_Ready = false;

	std::scoped_lock lock(s_Mutex);
	if (!s_Ready)
		s_Ready = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
	return s_Ready;
}

} // namespace Vorna
