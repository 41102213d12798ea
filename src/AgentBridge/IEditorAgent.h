#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace PindoEditorAgent {

class IEditorAgentHost;

// How the editor application switches the agent bridge on.
struct EditorAgentConfig
{
	uint16_t TcpPort = 0;            // MCP over TCP; 0 switches the bridge off unless EphemeralPorts
	uint16_t HttpPort = 0;           // MCP over HTTP; 0 means TcpPort + 1 (in 16 bits)
	bool AutoDismissWelcome = false; // ask the host to dismiss its welcome screen by itself
	// Both servers take free ports the system picks (a headless run given "--mcp=0"), so several
	// runs can serve at once; TcpPort and HttpPort are then not used.
	bool EphemeralPorts = false;
	// With a token, HTTP requests must carry "Authorization: Bearer <token>" and TCP, which carries
	// no credential, is not served. Empty: no authentication. Never logged.
	std::string BearerToken;
};

// The agent bridge as the editor application sees it: switched on once while the application
// initialises, with the editor layer as its host, and off again at shut-down. Main thread.
class IEditorAgent
{
public:
	virtual ~IEditorAgent() = default;

	// Sets the host's auto-dismiss flag when asked, then starts serving the host on loopback as
	// the configuration says; a failure is logged and the editor runs on without the bridge. The
	// host must outlive the attachment.
	virtual void Attach(IEditorAgentHost& host, const EditorAgentConfig& config) = 0;
	// Stops serving and lets go of the host. Harmless when Attach did nothing. On the main thread it
	// keeps running queued main-thread work while the connections end, since they may wait for it.
	virtual void Detach() = 0;
	// True while the bridge serves.
	virtual bool IsAttached() const = 0;
};

// The program's agent bridge, idle until attached.
std::unique_ptr<IEditorAgent> CreateEditorAgent();

} // namespace PindoEditorAgent
