#pragma once

namespace Vorna::Bridge {

// Brackets the MCP server's use of sockets, for platforms whose socket layer needs global set-up.
// POSIX needs none: both do nothing.
class SocketSystem
{
public:
	// True when sockets may be used.
	static bool Startup() { return true; }
	static void Shutdown() {}
};

} // namespace Vorna::Bridge
