#pragma once

#include "AgentBridge/Mcp/McpHttpConfig.h"
#include "AgentBridge/Mcp/McpTool.h"
#include "AgentBridge/Mcp/Socket.h"
#include "Vorna/Core/Thread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorna::Bridge {

class HttpTransport;
class McpSession;
struct JsonRpcId;

// The editor's Model Context Protocol server: a table of tools, a loopback TCP listener with one
// thread per connection (one JSON-RPC message per line), and one dispatcher from a message to its
// reply for every transport. It knows nothing of the editor: tools come through McpTool.
//
// Threads: Start, Stop and RegisterTool from one controlling thread; the accept thread; one thread
// per connection; the HTTP transport's workers. The tool table takes no lock: it is filled before Start and never changes while
// the server runs.
class McpServer
{
public:
	// Connections served at once; further ones are accepted and closed at once.
	static constexpr size_t MaxConnections = 64;

	// Becomes the process's current server (GetGlobal).
	McpServer();
	// Stops the server; GetGlobal forgets it if it still names it.
	~McpServer();
	McpServer(const McpServer&) = delete;
	McpServer& operator=(const McpServer&) = delete;

	// The most recently created server still alive, or null. Any thread.
	static McpServer* GetGlobal();

	// Adds the tool under its name; a null tool is ignored and a second tool of a known name is
	// dropped (the first registration wins). Only while the server is stopped: fatal otherwise.
	void RegisterTool(std::unique_ptr<McpTool> tool);

	// Listens on 127.0.0.1 and the port (0 picks a free one) and starts accepting; with an HTTP
	// configuration, starts the HTTP transport beside it. With a bearer token only HTTP is served:
	// TCP carries no credential. True when serving (at once when already running); false, logged,
	// when a port cannot be had or the HTTP configuration is refused, and then nothing is left
	// listening.
	bool Start(uint16_t port, const std::optional<McpHttpConfig>& httpConfig = std::nullopt);
	// Stops accepting, ends every connection (a tool call in progress finishes first) and waits
	// for their threads. Returns within a few milliseconds of the last tool call ending; does
	// nothing when not running.
	void Stop();
	bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
	// The TCP port the server is bound to (the chosen one when started with 0); 0 when stopped or
	// serving HTTP only. Any thread.
	uint16_t GetPort() const { return m_Port.load(std::memory_order_acquire); }
	// The port of the running HTTP transport; 0 when there is none. Any thread: clients and
	// monitors ask while the controlling thread starts or stops the transport.
	uint16_t GetHttpPort() const { return m_HttpPort.load(std::memory_order_acquire); }

	// A JSON array of every tool's descriptor, in no particular order.
	std::string BuildToolsListJson() const;
	// The reply text to one JSON-RPC message, or empty when nothing is to be sent (a notification
	// or a request without a usable id; its work is done all the same). Any thread, concurrently.
	std::string DispatchRpcLine(std::string_view line);
	// Runs the named tool on the arguments. On an unknown tool or an exception, `error` gets the
	// reason and the result is empty; otherwise `error` is left untouched. Any thread, concurrently.
	std::string DispatchToolCall(std::string_view name, const std::string& argumentsJson, std::string& error);

private:
	bool StartTcp(uint16_t port);
	void AcceptLoop();
	// Starts a session for the connection, or closes it when MaxConnections are served.
	void AdmitConnection(Socket connection);
	// The reply to a "tools/call" with these params.
	std::string ReplyToToolCall(const JsonRpcId& id, const std::string& params);

private:
	std::atomic<bool> m_Running = false;
	std::atomic<uint16_t> m_Port = 0;
	Socket m_Listener; // waited on and accepted from by the accept thread; shut down by Stop, closed after the join
	Thread m_AcceptThread{ "MCP Accept" };
	std::mutex m_SessionsMutex;
	std::vector<std::shared_ptr<McpSession>> m_Sessions; // in the order accepted
	bool m_RefusingConnections = false; // accept thread only: one warning per burst of refusals
	std::unordered_map<std::string, std::unique_ptr<McpTool>> m_Tools;
	std::unique_ptr<HttpTransport> m_Http; // the controlling thread only
	std::atomic<uint16_t> m_HttpPort = 0;  // m_Http's port while it serves, for any thread
};

} // namespace Vorna::Bridge
