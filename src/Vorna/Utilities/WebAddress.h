#pragma once

#include <string>
#include <string_view>

namespace Vorna {

// True when the text starts with "http://" or "https://" (any case) and has more after it.
bool IsWebAddress(std::string_view url);

// The address cut before its first '?': queries may carry tokens that must never reach a log.
std::string WithoutQuery(std::string_view url);

} // namespace Vorna
