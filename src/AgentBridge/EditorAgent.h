#pragma once

#include "AgentBridge/IEditorAgent.h"

#include <cstdint>
#include <memory>

namespace Vorna::Bridge {
class HarnessBridge;
class McpServer;
class ToolBridge;
struct McpHttpConfig;
} // namespace Vorna::Bridge

namespace PindoEditorAgent {

// The agent bridge of the editor program: on Attach it binds the harness tools and the tool
// registry's bridge to the host, registers both on a new MCP server (harness tools first) and starts it on loopback TCP with HTTP beside it; on Detach
// it stops and destroys them again. Attach from the application's initialisation, Detach from its
// shut-down (main thread).
class EditorAgent final : public IEditorAgent
{
public:
	EditorAgent();
	// Detaches when still attached.
	~EditorAgent() override;

	void Attach(IEditorAgentHost& host, const EditorAgentConfig& config) override;
	void Detach() override;
	bool IsAttached() const override { return m_Server != nullptr; }

	// The running server, or null when the bridge is off.
	Vorna::Bridge::McpServer* GetServer() const { return m_Server.get(); }

	// The HTTP settings the bridge starts its server with: loopback, 300 s idle sessions, 32
	// workers, bearer authentication exactly when the configuration holds a token.
	static Vorna::Bridge::McpHttpConfig MakeHttpConfig(uint16_t httpPort, const EditorAgentConfig& config);
	// The HTTP port asked for: the configured one, else the TCP port + 1 in 16 bits (65535 gives 0,
	// a free port); 0 with ephemeral ports.
	static uint16_t ChooseHttpPort(const EditorAgentConfig& config);

private:
	// Stops the server on a helper thread while this thread keeps draining main-thread work.
	void StopServer();

private:
	std::unique_ptr<Vorna::Bridge::HarnessBridge> m_HarnessBridge;
	std::unique_ptr<Vorna::Bridge::ToolBridge> m_ToolBridge;
	std::unique_ptr<Vorna::Bridge::McpServer> m_Server;
};

} // namespace PindoEditorAgent
