#pragma once

#include <cstdint>
#include <string>

namespace Vorna {

// What one request to the hub service gave.
struct HubResult
{
	bool Success = false; // HTTP 200 and a JSON object body with a "data" member
	int32_t Status = 0;   // HTTP status; 0 when no reply arrived; 400 for a request refused before sending
	std::string Error;    // why it did not succeed; empty on success
	std::string Body;     // the reply body exactly as received
};

} // namespace Vorna
