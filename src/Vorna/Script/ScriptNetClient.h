#pragma once

#include "Tessel/ManagedObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Vorna {

namespace Net {
class Client;
}

// A script's message client: a Net::Client whose messages reach a managed receiver's
// "OnDataReceivedInternal" on the main thread, delivered from the script callback queue before the
// scene's script phases. Main thread.
class ScriptNetClient
{
public:
	ScriptNetClient();
	// Disconnects, waits for the network thread, drops pending messages and releases the receiver.
	~ScriptNetClient();
	ScriptNetClient(const ScriptNetClient&) = delete;
	ScriptNetClient& operator=(const ScriptNetClient&) = delete;

	// Holds a new handle to `receiver` with `tag` (replacing the previous pair for every message
	// delivered from now on), then connects to "host:port" unless an attempt or a connection is in
	// progress.
	void Connect(uint64_t tag, const Tessel::ManagedObject& receiver, const std::string& address);
	void Disconnect();
	// 0 disconnected, 1 connected, 2 connecting, 3 failed to connect.
	int32_t GetStatus() const;
	// One reliable message. Without a connection nothing is sent, and the first such send since the
	// last Connect logs a warning naming `callName`.
	void Send(std::string_view bytes, std::string_view callName);

	Net::Client& GetClient() { return *m_Client; }

private:
	void Deliver(const std::string& bytes) const;

	std::unique_ptr<Net::Client> m_Client;
	// Main thread only: the network thread never touches managed handles.
	uint64_t m_Tag = 0;
	Tessel::ManagedObject m_Receiver;
	bool m_ReportedNotConnected = false;
};

} // namespace Vorna
