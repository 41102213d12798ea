#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorna::Bridge {

// Reading of the harness tools' arguments and the two reply forms. Lenient by design: arguments
// that are not JSON, not an object or of the wrong type give the defaults, and with a key given
// twice the first member decides. Any thread.

// The string value of the first member named `key` of the JSON object text; `defaultValue` when
// the text does not parse, is not an object, has no such member, or that member is not a string.
std::string ExtractStringArg(std::string_view argumentsJson, std::string_view key, std::string_view defaultValue);

// "timeout_s" of harness/wait_for_agent_idle, in seconds: a JSON integer from 1 to 600, else 120.
int64_t ReadIdleTimeoutSeconds(std::string_view argumentsJson);

// "enabled" of harness/set_auto_approve: false only for the JSON literal false.
bool ReadAutoApproveFlag(std::string_view argumentsJson);

// {"ok":true,"message":"<message>"} with the message escaped.
std::string JsonOk(std::string_view message);
// {"ok":false,"error":"<text>"} with the text escaped.
std::string JsonErr(std::string_view text);

// "Edit", "Play", "Pause", "Simulate", "Preparing", "Loading" for 0 to 5; "Unknown" otherwise.
std::string_view SceneStateModeName(int32_t mode);

} // namespace Vorna::Bridge
