#pragma once

#include <cstdint>
#include <string>

namespace Vorna::Net {

// What a server knows of one connected client.
struct ClientInfo
{
	uint32_t Id = 0;                   // unique per server run, never 0
	std::string ConnectionDescription; // the peer's "address:port"
	std::string Nick;                  // set by SetClientNick; empty until then
};

// The reason a server sends with a disconnection, shown on the client as text.
enum class DisconnectReason : uint32_t
{
	None = 0,
	Kicked = 1,
	ServerShutdown = 2
};

} // namespace Vorna::Net
