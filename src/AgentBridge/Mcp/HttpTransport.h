#pragma once

#include "AgentBridge/Mcp/McpHttpConfig.h"

#include <cstdint>
#include <memory>

namespace Vorna::Bridge {

class McpServer;

// MCP over Streamable HTTP beside the TCP transport: each JSON-RPC message is the body of a
// POST /mcp and its reply is the response body. Routes: POST and DELETE /mcp (GET /mcp answers 405),
// GET /healthz and GET /version. Every request must name this server on loopback in its Host
// header and carry no foreign Origin (403 otherwise); a POST must be application/json (415) of at
// most 16 MiB (413); with a bearer token, /mcp needs it (401). "initialize" hands out an
// "Mcp-Session-Id"; an id the server does not hold answers 404.
//
// Start and Stop from the owning thread; requests run on the HTTP library's worker pool and call
// McpServer::DispatchRpcLine concurrently.
class HttpTransport
{
public:
	HttpTransport();
	// Stops the transport.
	~HttpTransport();
	HttpTransport(const HttpTransport&) = delete;
	HttpTransport& operator=(const HttpTransport&) = delete;

	// Binds 127.0.0.1 and the configured port and serves until Stop. True when serving (at once
	// when already running); false, logged, for a refused configuration (any bind scope but
	// loopback, a bearer mode without a token) or a port that cannot be bound.
	bool Start(McpServer& server, const McpHttpConfig& config);
	// Stops listening, waits for requests in progress (a tool call finishes first) and for idle
	// keep-alive connections, which the HTTP library ends within its 5 s keep-alive time-out, and
	// forgets every session. Nothing when not running.
	void Stop();
	bool IsRunning() const;
	// The port bound by the last successful Start (the chosen one when configured with 0); 0 before.
	uint16_t GetPort() const;

private:
	struct Impl;
	std::unique_ptr<Impl> m_Impl;
};

} // namespace Vorna::Bridge
