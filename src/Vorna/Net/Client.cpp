#include "Vorna/Net/Client.h"

#include "Vorna/Net/ClientInfo.h"
#include "Vorna/Net/EnetLibrary.h"
#include "Vorna/Net/NetUtils.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace Vorna::Net {

namespace {

constexpr auto s_LoopTick = std::chrono::milliseconds(10);

void PrintLine(std::string_view text)
{
	fmt::print("{}\n", text);
	std::fflush(stdout);
}

std::string ReasonText(uint32_t reason)
{
	switch (DisconnectReason(reason))
	{
	case DisconnectReason::Kicked: return "Kicked by host";
	case DisconnectReason::ServerShutdown: return "Server Shutdown";
	case DisconnectReason::None: break;
	}
	return "Connection timed out";
}

} // namespace

Client::~Client()
{
	Disconnect();
}

void Client::ConnectToServer(const std::string& address)
{
	// An attempt or a connection in progress keeps its thread; an ended one is joined (it leaves
	// within one loop tick once the connection is gone).
	if (m_Running.load() || m_Status.load() == Connecting || m_Status.load() == Connected)
		return;
	if (m_NetworkThread.joinable())
		m_NetworkThread.join();
	m_ServerAddress = address;
	m_StopRequested = false;
	m_Status = Connecting;
	m_NetworkThread = std::thread([this] { NetworkThreadFunc(); });
}

void Client::Disconnect()
{
	m_StopRequested = true;
	m_Running = false;
	if (m_NetworkThread.joinable())
		m_NetworkThread.join();
}

void Client::Shutdown()
{
	m_StopRequested = true;
	m_Running = false;
}

void Client::Fail(const std::string& debugMessage)
{
	{
		std::scoped_lock lock(m_StateMutex);
		m_DebugMessage = debugMessage;
	}
	m_Status = FailedToConnect;
}

void Client::NetworkThreadFunc()
{
	m_Status = Connecting;
	if (!EnetLibrary::Acquire())
	{
		Fail("Could not initialize ENet");
		return;
	}
	const std::string resolved = Utils::IsValidIPAddress(m_ServerAddress) ? m_ServerAddress : Utils::ResolveDomainName(m_ServerAddress);
	const std::optional<Utils::Endpoint> endpoint = Utils::ParseEndpoint(resolved);
	if (!endpoint)
	{
		PrintLine(fmt::format("Invalid IP address - could not parse {}", resolved));
		EnetLibrary::Release();
		Fail("Invalid IP address");
		return;
	}

	ENetAddress address{};
	enet_address_set_host_ip(&address, endpoint->Host.c_str());
	address.port = endpoint->Port;
	{
		std::scoped_lock lock(m_HostMutex);
		m_Host = enet_host_create(nullptr, 1, 1, 0, 0);
		m_Peer = m_Host ? enet_host_connect(m_Host, &address, 1, 0) : nullptr;
		if (m_Peer && m_TimeoutMs.load() != 0)
			enet_peer_timeout(m_Peer, 0, m_TimeoutMs.load(), m_TimeoutMs.load());
		if (!m_Peer && m_Host)
		{
			enet_host_destroy(m_Host);
			m_Host = nullptr;
		}
	}
	if (!m_Peer)
	{
		EnetLibrary::Release();
		Fail("Failed to create connection");
		return;
	}

	// A stop asked for while the connection was being set up still counts.
	m_Running = !m_StopRequested.load();
	while (m_Running.load())
	{
		PollEvents();
		std::this_thread::sleep_for(s_LoopTick);
	}

	{
		std::scoped_lock lock(m_HostMutex);
		if (m_Peer)
			enet_peer_disconnect_now(m_Peer, 0);
		enet_host_destroy(m_Host);
		m_Host = nullptr;
		m_Peer = nullptr;
	}
	if (m_Status.load() != FailedToConnect)
		m_Status = Disconnected;
	EnetLibrary::Release();
}

void Client::PollEvents()
{
	std::vector<std::vector<uint8_t>> messages;
	bool connected = false;
	std::optional<uint32_t> disconnectReason;
	{
		std::scoped_lock lock(m_HostMutex);
		ENetEvent received;
		int result = 0;
		while (!disconnectReason && (result = enet_host_service(m_Host, &received, 0)) > 0)
		{
			if (received.type == ENET_EVENT_TYPE_CONNECT)
				connected = true;
			else if (received.type == ENET_EVENT_TYPE_RECEIVE)
			{
				// Empty messages count too: a script may use one as a signal.
				messages.emplace_back(received.packet->data, received.packet->data + received.packet->dataLength);
				enet_packet_destroy(received.packet);
			}
			else if (received.type == ENET_EVENT_TYPE_DISCONNECT)
			{
				disconnectReason = received.data;
				m_Peer = nullptr;
			}
		}
		if (result < 0)
			m_Running = false;
	}

	// Callbacks run without the lock, so they may send.
	if (connected)
	{
		m_Status = Connected;
		if (const ServerCallback callback = [&] { std::scoped_lock lock(m_StateMutex); return m_ServerConnectedCallback; }())
			callback();
	}
	const DataReceivedCallback onData = [&] { std::scoped_lock lock(m_StateMutex); return m_DataReceivedCallback; }();
	for (std::vector<uint8_t>& message : messages)
	{
		if (onData)
			onData(Buffer(message.data(), message.size()));
	}
	if (disconnectReason)
		OnDisconnected(*disconnectReason);
}

void Client::OnDisconnected(uint32_t reason)
{
	m_Running = false;
	const Status before = m_Status.load();
	const std::string text = ReasonText(reason);
	const char* prefix = before == Connecting ? "Could not connect to remote host. "
	                     : reason == uint32_t(DisconnectReason::None) ? "Lost connection with remote host. "
	                                                                  : "Disconnected from host. ";
	PrintLine(prefix + text);
	ServerCallback callback;
	{
		std::scoped_lock lock(m_StateMutex);
		m_DebugMessage = text;
		callback = m_ServerDisconnectedCallback;
	}
	// An attempt that never reached the server failed; only a connection that existed ends as
	// disconnected.
	m_Status = before == Connecting ? FailedToConnect : Disconnected;
	if (callback)
		callback();
}

void Client::SendBuffer(Buffer buffer, bool reliable)
{
	std::scoped_lock lock(m_HostMutex);
	if (!m_Host || !m_Peer || m_Status.load() != Connected)
		return;
	ENetPacket* packet = enet_packet_create(buffer.Data, size_t(buffer.Size), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
	if (packet && enet_peer_send(m_Peer, 0, packet) != 0)
		enet_packet_destroy(packet);
	enet_host_flush(m_Host);
}

void Client::SendString(std::string_view text, bool reliable)
{
	SendBuffer(Buffer(const_cast<char*>(text.data()), text.size()), reliable);
}

std::string Client::GetConnectionDebugMessage() const
{
	std::scoped_lock lock(m_StateMutex);
	return m_DebugMessage;
}

void Client::SetDataReceivedCallback(DataReceivedCallback callback)
{
	std::scoped_lock lock(m_StateMutex);
	m_DataReceivedCallback = std::move(callback);
}

void Client::SetServerConnectedCallback(ServerCallback callback)
{
	std::scoped_lock lock(m_StateMutex);
	m_ServerConnectedCallback = std::move(callback);
}

void Client::SetServerDisconnectedCallback(ServerCallback callback)
{
	std::scoped_lock lock(m_StateMutex);
	m_ServerDisconnectedCallback = std::move(callback);
}

} // namespace Vorna::Net
