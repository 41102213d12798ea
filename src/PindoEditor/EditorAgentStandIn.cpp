// The agent bridge until the MCP server is in the program: it takes the editor layer as its host
// and the ports it would serve on, and logs them. No tools are served.

#include "AgentBridge/IEditorAgent.h"
#include "AgentBridge/IEditorAgentHost.h"
#include "Vorna/Core/Log.h"

namespace PindoEditorAgent {

namespace {

constexpr const char* LogTag = "PindoEditor-Agent";

class PortLoggingEditorAgent final : public IEditorAgent
{
public:
	void Attach(IEditorAgentHost& host, const EditorAgentConfig& config) override
	{
		if (config.AutoDismissWelcome)
			host.SetAutoDismissWelcome(true);
		if (config.EphemeralPorts)
		{
			VN_CORE_INFO_TAG(LogTag, "MCP bridge attached; this build serves no tools (it would listen on 127.0.0.1 on ports the system picks)");
		}
		else if (config.TcpPort != 0)
		{
			const uint16_t httpPort = config.HttpPort != 0 ? config.HttpPort : uint16_t(config.TcpPort + 1);
			VN_CORE_INFO_TAG(LogTag, "MCP bridge attached; this build serves no tools (it would listen on 127.0.0.1: TCP {} + HTTP {})", config.TcpPort, httpPort);
		}
		else
		{
			return;
		}
		m_Host = &host;
	}

	void Detach() override
	{
		if (!m_Host)
			return;
		m_Host = nullptr;
		VN_CORE_INFO_TAG(LogTag, "MCP bridge detached");
	}

private:
	IEditorAgentHost* m_Host = nullptr; // set while attached
};

} // namespace

std::unique_ptr<IEditorAgent> CreateEditorAgent()
{
	return std::make_unique<PortLoggingEditorAgent>();
}

} // namespace PindoEditorAgent
