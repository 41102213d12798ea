#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Vorna::Bridge {

// Which address the HTTP transport binds. Only Loopback is served: a bridge that drives the editor
// is never offered to the network, so AllInterfaces is refused at start.
enum class BindScope : int32_t
{
	Loopback = 0,
	AllInterfaces = 1,
};

// Whether requests to /mcp must carry "Authorization: Bearer <token>".
enum class AuthMode : int32_t
{
	None = 0,
	BearerToken = 1,
};

// How the MCP HTTP transport listens and serves. A plain value, copied into the transport.
struct McpHttpConfig
{
	using Clock = std::function<std::chrono::steady_clock::time_point()>;

	uint16_t port = 14738; // TCP port to listen on; 0 picks a free one (GetPort reports it)
	BindScope bindScope = BindScope::Loopback;
	AuthMode authMode = AuthMode::None;
	std::string bearerToken; // compared in constant time; never logged
	int64_t sessionIdleTimeoutSeconds = 300; // seconds without a request after which a session is dropped
	// Each keep-alive connection holds a worker while it is open, so the pool is sized for many
	// idle clients beside the busy ones.
	int32_t workerThreads = 32;
	// The time source of the session sweep; empty means the steady clock. Tests put a fake here.
	Clock clock;
};

// The HTTP port that goes with an MCP TCP port: the next one, in 16 bits (65535 gives 0, a free port).
constexpr uint16_t HttpPortForTcpPort(uint16_t tcpPort)
{
	return uint16_t(tcpPort + 1);
}

} // namespace Vorna::Bridge
