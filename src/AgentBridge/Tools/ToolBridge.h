#pragma once

namespace PindoEditorAgent {
class IEditorAgentHost;
}

namespace Vorna::Bridge {

class McpServer;

// Publishes every tool of the tool registry on the MCP server under its own name, so an outside
// client calls the same tools, with the same schemas and texts, as the in-editor chat. Each call
// runs on the main thread against the chat panel's agent interface object.
class ToolBridge
{
public:
	// Stores the editor host (not owned; it outlives the server).
	void Bind(PindoEditorAgent::IEditorAgentHost* host) { m_Host = host; }
	// Registers one tool per registry tool; a name the server already has keeps its tool. Before
	// the server starts, on the thread that starts it.
	void RegisterTools(McpServer& server);

private:
	PindoEditorAgent::IEditorAgentHost* m_Host = nullptr;
};

} // namespace Vorna::Bridge
