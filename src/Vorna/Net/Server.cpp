#include "Vorna/Net/Server.h"

#include "Vorna/Net/EnetLibrary.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace Vorna::Net {

namespace {

constexpr size_t s_MaxClients = 64;
constexpr size_t s_Channels = 1;
constexpr auto s_LoopTick = std::chrono::milliseconds(10);

void PrintLine(std::string_view text)
{
	fmt::print("{}\n", text);
	std::fflush(stdout);
}

std::string Describe(const ENetAddress& address)
{
	char host[64] = {};
	enet_address_get_host_ip(&address, host, sizeof(host));
	return fmt::format("{}:{}", host, address.port);
}

uint32_t ClientIdOf(const ENetPeer* peer)
{
	return uint32_t(reinterpret_cast<uintptr_t>(peer->data));
}

template<typename T>
T CopyUnder(std::mutex& mutex, const T& value)
{
	std::scoped_lock lock(mutex);
	return value;
}

} // namespace

struct Server::Event
{
	enum class Kind
	{
		Connected,
		Disconnected,
		Data
	};
	Kind Type = Kind::Data;
	ClientInfo Client;
	std::vector<uint8_t> Bytes;
};

Server::~Server()
{
	Stop();
	if (m_NetworkThread.joinable())
		m_NetworkThread.join();
}

void Server::Start(int32_t port, const std::string& bindAddress)
{
	if (m_Running.load())
		return;
	if (m_NetworkThread.joinable())
		m_NetworkThread.join();
	m_Port = port;
	m_BindAddress = bindAddress;
	m_BoundPort = 0;
	// Set before the thread starts, so a Stop right after Start is never lost.
	m_Running = true;
	m_NetworkThread = std::thread([this] { NetworkThreadFunc(); });
}

void Server::Stop()
{
	m_Running = false;
}

void Server::OnFatalError(std::string_view message)
{
	PrintLine(message);
	m_Running = false;
}

void Server::NetworkThreadFunc()
{
	if (!EnetLibrary::Acquire())
	{
		OnFatalError("ENet initialisation failed");
		return;
	}

	ENetAddress address{};
	address.port = enet_uint16(m_Port);
	ENetHost* host = nullptr;
	if (m_Port >= 0 && m_Port <= 65535 && enet_address_set_host_ip(&address, m_BindAddress.c_str()) == 0)
		host = enet_host_create(&address, s_MaxClients, s_Channels, 0, 0);
	ENetAddress bound{};
	if (!host || enet_socket_get_address(host->socket, &bound) != 0)
	{
		if (host)
			enet_host_destroy(host);
		OnFatalError(fmt::format("Fatal error: Failed to listen on port {}", m_Port));
		EnetLibrary::Release();
		return;
	}
	{
		std::scoped_lock lock(m_HostMutex);
		m_Host = host;
	}
	m_BoundPort = int32_t(bound.port);
	PrintLine(fmt::format("Server listening on port {}", bound.port));

	while (m_Running.load())
	{
		PollEvents();
		std::this_thread::sleep_for(s_LoopTick);
	}

	PrintLine("Closing connections...");
	CloseConnections();
	m_BoundPort = 0;
	EnetLibrary::Release();
}

void Server::CloseConnections()
{
	std::scoped_lock lock(m_HostMutex);
	for (const auto& [id, peer] : m_Peers)
		enet_peer_disconnect(peer, enet_uint32(DisconnectReason::ServerShutdown));
	// Sends what is queued, the disconnections last; no disconnected callback runs.
	enet_host_flush(m_Host);
	enet_host_destroy(m_Host);
	m_Host = nullptr;
	m_Peers.clear();
	m_ConnectedClients.clear();
}

void Server::PollEvents()
{
	std::vector<Event> events;
	{
		std::scoped_lock lock(m_HostMutex);
		ENetEvent received;
		int result = 0;
		while ((result = enet_host_service(m_Host, &received, 0)) > 0)
		{
			switch (received.type)
			{
			case ENET_EVENT_TYPE_CONNECT:
			{
				const uint32_t id = m_NextClientId++;
				received.peer->data = reinterpret_cast<void*>(uintptr_t(id));
				ClientInfo info{ id, Describe(received.peer->address), {} };
				m_ConnectedClients[id] = info;
				m_Peers[id] = received.peer;
				events.push_back({ Event::Kind::Connected, std::move(info), {} });
				break;
			}
			case ENET_EVENT_TYPE_RECEIVE:
			{
				const auto client = m_ConnectedClients.find(ClientIdOf(received.peer));
				if (client == m_ConnectedClients.end())
					PrintLine("ERROR: Received data from unregistered client");
				else if (received.packet->dataLength != 0)
					events.push_back({ Event::Kind::Data, client->second, { received.packet->data, received.packet->data + received.packet->dataLength } });
				enet_packet_destroy(received.packet);
				break;
			}
			case ENET_EVENT_TYPE_DISCONNECT:
			{
				const uint32_t id = ClientIdOf(received.peer);
				if (const auto client = m_ConnectedClients.find(id); client != m_ConnectedClients.end())
				{
					events.push_back({ Event::Kind::Disconnected, client->second, {} });
					m_ConnectedClients.erase(client);
					m_Peers.erase(id);
				}
				received.peer->data = nullptr;
				break;
			}
			case ENET_EVENT_TYPE_NONE:
				break;
			}
		}
		if (result < 0)
			m_Running = false;
	}
	// Callbacks run without the lock, so they may send, kick or replace callbacks.
	for (const Event& event : events)
		Dispatch(event);
}

void Server::Dispatch(const Event& event)
{
	switch (event.Type)
	{
	case Event::Kind::Connected:
		if (const ClientCallback callback = CopyUnder(m_CallbackMutex, m_ClientConnectedCallback))
			callback(event.Client);
		break;
	case Event::Kind::Disconnected:
		if (const ClientCallback callback = CopyUnder(m_CallbackMutex, m_ClientDisconnectedCallback))
			callback(event.Client);
		break;
	case Event::Kind::Data:
		if (const DataReceivedCallback callback = CopyUnder(m_CallbackMutex, m_DataReceivedCallback))
			callback(event.Client, Buffer(const_cast<uint8_t*>(event.Bytes.data()), event.Bytes.size()));
		break;
	}
}

void Server::Send(ENetPeer* peer, const void* data, uint64_t size, bool reliable)
{
	ENetPacket* packet = enet_packet_create(data, size_t(size), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
	if (packet && enet_peer_send(peer, 0, packet) != 0)
		enet_packet_destroy(packet);
}

void Server::SendBufferToClient(uint32_t clientId, Buffer buffer, bool reliable)
{
	std::scoped_lock lock(m_HostMutex);
	if (const auto peer = m_Peers.find(clientId); m_Host && peer != m_Peers.end())
	{
		Send(peer->second, buffer.Data, buffer.Size, reliable);
		enet_host_flush(m_Host);
	}
}

void Server::SendStringToClient(uint32_t clientId, std::string_view text, bool reliable)
{
	SendBufferToClient(clientId, Buffer(const_cast<char*>(text.data()), text.size()), reliable);
}

void Server::SendBufferToAllClients(Buffer buffer, uint32_t skipClientId, bool reliable)
{
	std::scoped_lock lock(m_HostMutex);
	if (!m_Host)
		return;
	for (const auto& [id, peer] : m_Peers)
	{
		if (id != skipClientId)
			Send(peer, buffer.Data, buffer.Size, reliable);
	}
	enet_host_flush(m_Host);
}

void Server::SendStringToAllClients(std::string_view text, uint32_t skipClientId, bool reliable)
{
	SendBufferToAllClients(Buffer(const_cast<char*>(text.data()), text.size()), skipClientId, reliable);
}

void Server::KickClient(uint32_t clientId)
{
	std::scoped_lock lock(m_HostMutex);
	if (const auto peer = m_Peers.find(clientId); m_Host && peer != m_Peers.end())
	{
		enet_peer_disconnect(peer->second, enet_uint32(DisconnectReason::Kicked));
		enet_host_flush(m_Host);
	}
}

void Server::SetClientNick(uint32_t clientId, const char* nick)
{
	std::scoped_lock lock(m_HostMutex);
	if (const auto client = m_ConnectedClients.find(clientId); client != m_ConnectedClients.end())
		client->second.Nick = nick ? nick : "";
}

std::optional<ClientInfo> Server::GetClientInfo(uint32_t clientId) const
{
	std::scoped_lock lock(m_HostMutex);
	const auto client = m_ConnectedClients.find(clientId);
	return client != m_ConnectedClients.end() ? std::optional<ClientInfo>(client->second) : std::nullopt;
}

void Server::SetDataReceivedCallback(DataReceivedCallback callback)
{
	std::scoped_lock lock(m_CallbackMutex);
	m_DataReceivedCallback = std::move(callback);
}

void Server::SetClientConnectedCallback(ClientCallback callback)
{
	std::scoped_lock lock(m_CallbackMutex);
	m_ClientConnectedCallback = std::move(callback);
}

void Server::SetClientDisconnectedCallback(ClientCallback callback)
{
	std::scoped_lock lock(m_CallbackMutex);
	m_ClientDisconnectedCallback = std::move(callback);
}

void Server::SetConsoleMessageCallback(ConsoleMessageCallback callback)
{
	std::scoped_lock lock(m_CallbackMutex);
	m_ConsoleMessageCallback = std::move(callback);
}

void Server::OnConsoleMessage(std::string_view text)
{
	if (const ConsoleMessageCallback callback = CopyUnder(m_CallbackMutex, m_ConsoleMessageCallback))
		callback(text);
}

} // namespace Vorna::Net
