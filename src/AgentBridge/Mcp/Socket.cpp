#include "AgentBridge/Mcp/Socket.h"

#include "Vorna/Core/Log.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vorna::Bridge {

namespace {

// Room for a burst of agents connecting at once, as many as the server serves at a time.
constexpr int s_ListenBacklog = 64;
constexpr size_t s_ReceiveChunkBytes = 4096;

} // namespace

void ApplyReuseSockopts(int descriptor)
{
	const int enable = 1;
	if (setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &enable, sizeof(enable)) != 0)
		VN_CORE_WARN("[McpServer] setsockopt(SO_REUSEADDR) failed: {}", errno);
}

Socket::~Socket()
{
	Close();
}

Socket::Socket(Socket&& other) noexcept
	: m_Descriptor(std::exchange(other.m_Descriptor, -1)), m_ReceiveBuffer(std::move(other.m_ReceiveBuffer)),
	  m_ScannedBytes(std::exchange(other.m_ScannedBytes, 0))
{
}

Socket& Socket::operator=(Socket&& other) noexcept
{
	if (this != &other)
	{
		Close();
		m_Descriptor = std::exchange(other.m_Descriptor, -1);
		m_ReceiveBuffer = std::move(other.m_ReceiveBuffer);
		m_ScannedBytes = std::exchange(other.m_ScannedBytes, 0);
	}
	return *this;
}

std::optional<Socket> Socket::Listen(uint16_t port)
{
	// Close-on-exec: a tool the editor starts must not inherit the port and hold it after we exit.
	const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (descriptor < 0)
	{
		VN_CORE_ERROR("[McpServer] socket() failed: {}", errno);
		return std::nullopt;
	}
	Socket listener(descriptor);
	ApplyReuseSockopts(descriptor);

	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	address.sin_port = htons(port);
	if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
	{
		VN_CORE_ERROR("[McpServer] bind() to 127.0.0.1:{} failed: {}", port, errno);
		return std::nullopt;
	}
	if (listen(descriptor, s_ListenBacklog) != 0)
	{
		VN_CORE_ERROR("[McpServer] listen() failed: {}", errno);
		return std::nullopt;
	}
	return listener;
}

uint16_t Socket::GetLocalPort() const
{
	sockaddr_in address{};
	socklen_t length = sizeof(address);
	if (!IsOpen() || getsockname(m_Descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
		return 0;
	return ntohs(address.sin_port);
}

bool Socket::WaitUntilReadable(int timeoutMilliseconds)
{
	if (!IsOpen())
		return false;
	// poll rather than select: select cannot watch a descriptor numbered 1024 or above.
	pollfd watched{ m_Descriptor, POLLIN, 0 };
	return poll(&watched, 1, timeoutMilliseconds) > 0;
}

std::optional<Socket> Socket::Accept()
{
	if (!IsOpen())
		return std::nullopt;
	int descriptor = -1;
	do
		descriptor = accept4(m_Descriptor, nullptr, nullptr, SOCK_CLOEXEC);
	while (descriptor < 0 && errno == EINTR);
	if (descriptor < 0)
		return std::nullopt;
	return Socket(descriptor);
}

std::optional<std::string> Socket::ReadLine()
{
	if (!IsOpen())
		return std::nullopt;
	for (;;)
	{
		const size_t lineEnd = m_ReceiveBuffer.find('\n', m_ScannedBytes);
		if (lineEnd != std::string::npos)
		{
			std::string line = m_ReceiveBuffer.substr(0, lineEnd);
			m_ReceiveBuffer.erase(0, lineEnd + 1);
			m_ScannedBytes = 0;
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			return line;
		}
		m_ScannedBytes = m_ReceiveBuffer.size();
		if (m_ReceiveBuffer.size() > MaxLineBytes)
		{
			VN_CORE_ERROR("[McpServer] line exceeded {} bytes without LF \xE2\x80\x94 closing connection", MaxLineBytes);
			return std::nullopt;
		}

		char chunk[s_ReceiveChunkBytes];
		ssize_t received = 0;
		do
			received = recv(m_Descriptor, chunk, sizeof(chunk), 0);
		while (received < 0 && errno == EINTR);
		if (received <= 0)
			return std::nullopt;
		m_ReceiveBuffer.append(chunk, static_cast<size_t>(received));
	}
}

int64_t Socket::Write(std::string_view text)
{
	if (!IsOpen())
		return -1;
	size_t sent = 0;
	while (sent < text.size())
	{
		// MSG_NOSIGNAL: a peer that left ends its connection with EPIPE, not the process with SIGPIPE.
		const ssize_t count = send(m_Descriptor, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return -1;
		sent += static_cast<size_t>(count);
	}
	return static_cast<int64_t>(sent);
}

bool Socket::WriteLine(std::string_view text)
{
	std::string line;
	line.reserve(text.size() + 1);
	line.append(text);
	line += '\n';
	return Write(line) == static_cast<int64_t>(line.size());
}

void Socket::Shutdown()
{
	if (IsOpen())
		shutdown(m_Descriptor, SHUT_RDWR);
}

void Socket::Close()
{
	if (IsOpen())
		close(std::exchange(m_Descriptor, -1));
}

} // namespace Vorna::Bridge
