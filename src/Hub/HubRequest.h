#pragma once

#include "Hub/HubResult.h"

#include <string>
#include <string_view>

namespace Vorna::HubRequest {

// One blocking request to the hub's base address + `path`, with the signed-in user's bearer header;
// a POST sends `body` as JSON. Failures are logged through the hub logger. Any thread.
HubResult Send(std::string_view method, const std::string& path, const std::string& body = {});
// Whether an organisation id may go into a request path: 1 to 128 letters, digits, "_" or "-".
bool IsValidOrganizationId(std::string_view id);
// The failed result for a refused organisation id (logged, status 400, no request).
HubResult RefuseOrganizationId(std::string_view id);

} // namespace Vorna::HubRequest
