#pragma once

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Vorna::TestSupport {

// An MCP client over a plain loopback TCP socket, as an agent would be: it writes raw bytes and
// reads reply lines. Every read gives up after five seconds, so a missing reply fails a test
// instead of hanging it.
class McpTestClient
{
public:
	explicit McpTestClient(uint16_t port)
	{
		m_Descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = htons(port);
		const timeval timeout{ 5, 0 };
		setsockopt(m_Descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
		m_Connected = connect(m_Descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
	}
	~McpTestClient() { Close(); }
	McpTestClient(const McpTestClient&) = delete;
	McpTestClient& operator=(const McpTestClient&) = delete;

	bool IsConnected() const { return m_Connected; }

	bool Send(std::string_view bytes)
	{
		size_t sent = 0;
		while (sent < bytes.size())
		{
			const ssize_t count = send(m_Descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
			if (count <= 0)
				return false;
			sent += size_t(count);
		}
		return true;
	}

	// The next reply line without its LF; empty when the server closed the connection or sent
	// nothing for five seconds (ServerClosed tells which).
	std::optional<std::string> ReadLine()
	{
		for (;;)
		{
			if (const size_t end = m_Buffer.find('\n'); end != std::string::npos)
			{
				std::string line = m_Buffer.substr(0, end);
				m_Buffer.erase(0, end + 1);
				return line;
			}
			char chunk[4096];
			const ssize_t count = recv(m_Descriptor, chunk, sizeof(chunk), 0);
			if (count < 0 && errno == EINTR)
				continue;
			if (count <= 0)
			{
				m_ServerClosed = count == 0 || errno == ECONNRESET;
				return std::nullopt;
			}
			m_Buffer.append(chunk, size_t(count));
		}
	}

	// Sends one line and returns the reply line, or "<no reply>".
	std::string Call(std::string_view line)
	{
		if (!Send(std::string(line) + "\n"))
			return "<send failed>";
		return ReadLine().value_or("<no reply>");
	}

	// Sends a tools/call request under `id` and returns its reply line, or "" when none came. Replies
	// to earlier requests (a step retried after a slow reply) are skipped, and a slow reply is waited
	// for up to `patience` in all: a loaded machine can take longer than one read's time-out.
	std::string CallTool(int id, std::string_view tool, std::string_view arguments, std::chrono::seconds patience = std::chrono::seconds(60))
	{
		const std::string request = R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":")"
			+ std::string(tool) + R"(","arguments":)" + std::string(arguments) + "}}\n";
		if (!Send(request))
			return {};
		const auto deadline = std::chrono::steady_clock::now() + patience;
		while (std::chrono::steady_clock::now() < deadline)
		{
			std::optional<std::string> line = ReadLine();
			if (!line && m_ServerClosed)
				return {};
			if (line && IsReplyTo(*line, id))
				return *line;
		}
		return {};
	}

	// True when the last failed ReadLine met the end of the connection rather than the time-out.
	bool ServerClosed() const { return m_ServerClosed; }

	void Close()
	{
		if (m_Descriptor >= 0)
			close(m_Descriptor);
		m_Descriptor = -1;
	}

private:
	// The top-level "id" member of a reply; an escaped one inside a result's text does not count.
	static bool IsReplyTo(std::string_view line, int id)
	{
		const std::string key = "\"id\":" + std::to_string(id);
		for (size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1))
		{
			const size_t end = at + key.size();
			const bool escaped = at > 0 && line[at - 1] == '\\';
			if (!escaped && end < line.size() && (line[end] == ',' || line[end] == '}'))
				return true;
		}
		return false;
	}

	int m_Descriptor = -1;
	bool m_Connected = false;
	bool m_ServerClosed = false;
	std::string m_Buffer;
};

} // namespace Vorna::TestSupport
