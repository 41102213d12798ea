#pragma once

#include <string_view>

namespace Vorna::InternalCalls {

// Reports, once per call name and process, that a script called an internal call whose family is
// not built yet; the call then answers its default. Any thread.
void ReportStandIn(std::string_view callName);

} // namespace Vorna::InternalCalls
