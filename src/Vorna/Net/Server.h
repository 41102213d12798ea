#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Net/ClientInfo.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct _ENetHost;
struct _ENetPeer;

namespace Vorna::Net {

// A message server for scripts over ENet. One network thread accepts clients, receives their
// messages and runs every callback; sends may come from any thread. Messages are reliable (ENet's
// reliable flag) or unreliable (unsequenced). Status lines go to standard output.
class Server
{
public:
	using DataReceivedCallback = std::function<void(const ClientInfo&, Buffer)>; // the buffer lives for the call only
	using ClientCallback = std::function<void(const ClientInfo&)>;
	using ConsoleMessageCallback = std::function<void(std::string_view)>;

	Server() = default;
	// Stops the network thread (within one loop tick) and joins it.
	~Server();
	Server(const Server&) = delete;
	Server& operator=(const Server&) = delete;

	// Starts listening on the port (0: an ephemeral one) at the address, loopback unless a script
	// names another. Nothing while running. Any thread.
	void Start(int32_t port, const std::string& bindAddress = "127.0.0.1");
	// Ends the network thread within one loop tick, closing every connection. Any thread.
	void Stop();
	bool IsRunning() const { return m_Running.load(); }
	// The port actually bound; 0 until the server listens.
	int32_t GetPort() const { return m_BoundPort.load(); }

	void SendBufferToClient(uint32_t clientId, Buffer buffer, bool reliable);
	void SendStringToClient(uint32_t clientId, std::string_view text, bool reliable);
	// To every connected client except `skipClientId` (0 skips none).
	void SendBufferToAllClients(Buffer buffer, uint32_t skipClientId, bool reliable);
	void SendStringToAllClients(std::string_view text, uint32_t skipClientId, bool reliable);
	// Disconnects the client; it sees "Kicked by host".
	void KickClient(uint32_t clientId);
	void SetClientNick(uint32_t clientId, const char* nick);
	// The connected client with this id; none when it is not connected. Any thread.
	std::optional<ClientInfo> GetClientInfo(uint32_t clientId) const;

	void SetDataReceivedCallback(DataReceivedCallback callback);
	void SetClientConnectedCallback(ClientCallback callback);
	void SetClientDisconnectedCallback(ClientCallback callback);
	void SetConsoleMessageCallback(ConsoleMessageCallback callback);
	// Passes the text to the console message callback when one is set.
	void OnConsoleMessage(std::string_view text);

private:
	struct Event;

	void NetworkThreadFunc();
	void PollEvents();
	void Dispatch(const Event& event);
	void Send(_ENetPeer* peer, const void* data, uint64_t size, bool reliable);
	void CloseConnections();
	void OnFatalError(std::string_view message);

	std::thread m_NetworkThread;
	std::atomic<bool> m_Running = false;
	std::atomic<int32_t> m_BoundPort = 0;
	int32_t m_Port = 0;
	std::string m_BindAddress;

	mutable std::mutex m_HostMutex; // guards m_Host, m_Peers and m_ConnectedClients (ENet is not thread-safe)
	_ENetHost* m_Host = nullptr;
	std::map<uint32_t, ClientInfo> m_ConnectedClients;
	std::map<uint32_t, _ENetPeer*> m_Peers;
	uint32_t m_NextClientId = 1;

	mutable std::mutex m_CallbackMutex; // guards the callbacks against replacement while one runs
	DataReceivedCallback m_DataReceivedCallback;
	ClientCallback m_ClientConnectedCallback;
	ClientCallback m_ClientDisconnectedCallback;
	ConsoleMessageCallback m_ConsoleMessageCallback;
};

} // namespace Vorna::Net
