#pragma once

#include <string>
#include <string_view>

namespace Vorna::Bridge {

// A tool that MCP clients may call, owned by the server's tool table. Invoke runs on a connection
// thread (or an HTTP worker), possibly on several at once; a tool serialises its own work.
class McpTool
{
public:
	virtual ~McpTool() = default;

	// The name the tool is registered and called under.
	virtual std::string_view GetName() const = 0;
	// The tool's descriptor as a JSON object text ("name", "description", "inputSchema"), sent as it is.
	virtual std::string GetDescriptorJson() const = 0;
	// Runs the tool on its arguments (compact JSON text) and returns its plain result text. A result
	// that begins with "ERROR" or {"ok":false reports a failure. It may throw; the server turns an
	// exception into an error reply.
	virtual std::string Invoke(const std::string& argumentsJson) = 0;
	// Asks calls in progress to give up soon; the server's stop calls it before it waits for its
	// connections. Any thread.
	virtual void CancelRunningCalls() {}
};

} // namespace Vorna::Bridge
