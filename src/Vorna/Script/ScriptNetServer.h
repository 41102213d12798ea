#pragma once

#include "Tessel/ManagedObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Vorna {

namespace Net {
class Server;
}

// A script's message server: a Net::Server whose events reach a managed receiver on the main
// thread. The network thread copies each event into the script callback queue; the scene delivers
// them before its script phases as calls of the receiver's "OnDataReceivedInternal",
// "OnClientConnectedInternal", "OnClientDisconnectedInternal" and "OnConsoleMessageInternal".
// Main thread.
class ScriptNetServer
{
public:
	ScriptNetServer();
	// Stops a running server, waits for its network thread (one service pass), drops its pending
	// events and releases the receiver.
	~ScriptNetServer();
	ScriptNetServer(const ScriptNetServer&) = delete;
	ScriptNetServer& operator=(const ScriptNetServer&) = delete;

	// Holds a new handle to `receiver` (replacing and releasing the previous one) with the value
	// handed back to each of its calls, then starts listening on the loopback port (0: an ephemeral
	// one) unless already running. Events pending for the old receiver go to the new one.
	void Start(int32_t port, uint64_t callbackValue, const Tessel::ManagedObject& receiver);
	void Stop();

	Net::Server& GetServer() { return *m_Server; }

private:
	void InstallCallbacks();
	void DeliverClient(std::string_view method, uint32_t clientId) const;
	void DeliverData(uint32_t clientId, const std::string& bytes) const;

	std::unique_ptr<Net::Server> m_Server;
	// Main thread only: the network thread never touches managed handles.
	uint64_t m_CallbackValue = 0;
	Tessel::ManagedObject m_Receiver;
};

} // namespace Vorna
