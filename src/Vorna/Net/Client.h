#pragma once

#include "Vorna/Core/Buffer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct _ENetHost;
struct _ENetPeer;

namespace Vorna::Net {

// A message client for scripts over ENet. One network thread connects, receives and runs every
// callback; sends may come from any thread. Status lines go to standard output.
class Client
{
public:
	// An attempt that ends before the server answered (unreachable, no listener, bad address) is
	// FailedToConnect; a connection that existed and ended is Disconnected.
	enum Status : int32_t
	{
		Disconnected = 0,
		Connected = 1,
		Connecting = 2,
		FailedToConnect = 3
	};

	using DataReceivedCallback = std::function<void(Buffer)>; // every message, empty ones too; the buffer lives for the call only
	using ServerCallback = std::function<void()>;

	Client() = default;
	// Ends the connection and joins the network thread (within one loop tick).
	~Client();
	Client(const Client&) = delete;
	Client& operator=(const Client&) = delete;

	// Connects to "a.b.c.d:port" or "host:port" on a new network thread; nothing while an attempt
	// or a connection is in progress. Any thread.
	void ConnectToServer(const std::string& address);
	// Ends the connection and joins the network thread.
	void Disconnect();
	// Ends the connection without waiting for the thread.
	void Shutdown();

	void SendBuffer(Buffer buffer, bool reliable);
	void SendString(std::string_view text, bool reliable);

	void SetDataReceivedCallback(DataReceivedCallback callback);
	void SetServerConnectedCallback(ServerCallback callback);
	void SetServerDisconnectedCallback(ServerCallback callback);

	// How long an unanswered connection attempt or a silent server is waited for; 0 keeps ENet's
	// own limits. Takes effect at the next ConnectToServer.
	void SetTimeout(uint32_t milliseconds) { m_TimeoutMs = milliseconds; }

	Status GetConnectionStatus() const { return m_Status.load(); }
	// Why the last attempt or connection ended.
	std::string GetConnectionDebugMessage() const;
	bool IsRunning() const { return m_Running.load(); }

private:
	void NetworkThreadFunc();
	void Fail(const std::string& debugMessage);
	void PollEvents();
	void OnDisconnected(uint32_t reason);

	std::thread m_NetworkThread;
	std::atomic<bool> m_Running = false;
	std::atomic<bool> m_StopRequested = false; // Disconnect or Shutdown since the last ConnectToServer
	std::atomic<Status> m_Status = Disconnected;
	std::atomic<uint32_t> m_TimeoutMs = 0;
	std::string m_ServerAddress;

	mutable std::mutex m_HostMutex; // guards m_Host and m_Peer (ENet is not thread-safe)
	_ENetHost* m_Host = nullptr;
	_ENetPeer* m_Peer = nullptr;

	mutable std::mutex m_StateMutex; // guards the debug message and the callbacks
	std::string m_DebugMessage;
	DataReceivedCallback m_DataReceivedCallback;
	ServerCallback m_ServerConnectedCallback;
	ServerCallback m_ServerDisconnectedCallback;
};

} // namespace Vorna::Net
