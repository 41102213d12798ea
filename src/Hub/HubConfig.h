#pragma once

#include <cstdint>
#include <string>

namespace Vorna {

// Where the hub service lives. Three environments (0 production, 1 staging, 2 a hub running on this
// machine), each with an address of its own; the addresses are settings. Any thread.
class HubConfig
{
public:
	// The environment the editor talks to; 0 unless set.
	static int32_t GetEnvironment();
	// Ignored for an environment other than 0, 1 or 2.
	static void SetEnvironment(int32_t environment);
	// The base address of the current environment's hub, without a trailing "/".
	static std::string GetBaseUrl();
	// Replaces one environment's address (a trailing "/" is dropped). Ignored for an unknown one.
	static void SetBaseUrl(int32_t environment, const std::string& url);
};

} // namespace Vorna
