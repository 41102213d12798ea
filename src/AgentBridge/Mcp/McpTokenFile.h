#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Vorna::Bridge {

// The bearer token of the MCP HTTP transport from the file named by "--mcp-token-file". Empty,
// with the reason logged, when the file cannot be read, is not a regular file, is not owned by
// this user, may be read or written by anyone else (group or other permission bits), or holds
// no token. One trailing line end and surrounding blanks are not part of the token. The token
// itself is never logged.
std::optional<std::string> ReadMcpTokenFile(const std::filesystem::path& path);

} // namespace Vorna::Bridge
