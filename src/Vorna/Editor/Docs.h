#pragma once

#include <string>
#include <string_view>

// Links from the editor to its documentation site. Main thread.
namespace Vorna::Docs {

// The documentation version the links point at.
inline constexpr std::string_view Version = "2026.1";

// Points the links at another site (a mirror or a local copy); a trailing "/" is dropped.
void SetBaseUrl(std::string_view url);
const std::string& GetBaseUrl();
// The full address of a page: base, version and page joined by "/".
std::string GetUrl(std::string_view page);
// Opens the page in the default browser (xdg-open, started with an argument vector, never a shell).
// False when it could not be started.
bool Open(std::string_view page);

} // namespace Vorna::Docs
