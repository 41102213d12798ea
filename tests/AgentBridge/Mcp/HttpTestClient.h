#pragma once

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Vorna::TestSupport {

// One HTTP response as it came over the wire; header names are lower-cased.
struct HttpTestResponse
{
	int Status = 0;
	std::map<std::string, std::string> Headers;
	std::string Body;

	std::string Header(const std::string& lowerCaseName) const
	{
		const auto found = Headers.find(lowerCaseName);
		return found == Headers.end() ? std::string() : found->second;
	}
};

// Request text with the given header lines ("Name: value") and, when there is one, the body with
// its Content-Length. No header is added that the caller did not name, so a test can leave out
// Host or Content-Type.
inline std::string BuildHttpRequest(std::string_view method, std::string_view path, const std::vector<std::string>& headers, std::string_view body = {})
{
	std::string request = std::string(method) + " " + std::string(path) + " HTTP/1.1\r\n";
	for (const std::string& header : headers)
		request += header + "\r\n";
	if (!body.empty() || method == "POST")
		request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
	request += "\r\n";
	request += body;
	return request;
}

// An HTTP/1.1 client over one loopback TCP connection, kept open between requests as a browser
// or an MCP client keeps it. Every read gives up after five seconds, so a missing answer fails a
// test instead of hanging it.
class HttpTestClient
{
public:
	explicit HttpTestClient(uint16_t port)
	{
		m_Descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = htons(port);
		const timeval timeout{ 5, 0 };
		setsockopt(m_Descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
		setsockopt(m_Descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
		m_Connected = connect(m_Descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
	}
	~HttpTestClient()
	{
		if (m_Descriptor >= 0)
			close(m_Descriptor);
	}
	HttpTestClient(const HttpTestClient&) = delete;
	HttpTestClient& operator=(const HttpTestClient&) = delete;

	bool IsConnected() const { return m_Connected; }

	bool Send(std::string_view bytes)
	{
		size_t sent = 0;
		while (sent < bytes.size())
		{
			const ssize_t count = send(m_Descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
			if (count < 0 && errno == EINTR)
				continue;
			if (count <= 0)
				return false;
			sent += size_t(count);
		}
		return true;
	}

	// Sends the request text and reads its response; empty when the send or the read fails.
	std::optional<HttpTestResponse> Exchange(std::string_view request)
	{
		if (!Send(request))
			return std::nullopt;
		return ReadResponse();
	}

	// The next response (its body by Content-Length); empty when the connection ended first or
	// nothing came for five seconds.
	std::optional<HttpTestResponse> ReadResponse()
	{
		size_t headerEnd;
		while ((headerEnd = m_Buffer.find("\r\n\r\n")) == std::string::npos)
		{
			if (!Receive())
				return std::nullopt;
		}
		HttpTestResponse response;
		const std::string head = m_Buffer.substr(0, headerEnd);
		m_Buffer.erase(0, headerEnd + 4);
		size_t lineEnd = head.find("\r\n");
		const std::string statusLine = head.substr(0, lineEnd);
		if (statusLine.size() < 12)
			return std::nullopt;
		response.Status = std::stoi(statusLine.substr(9, 3));
		while (lineEnd != std::string::npos)
		{
			const size_t start = lineEnd + 2;
			lineEnd = head.find("\r\n", start);
			const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
			const size_t colon = line.find(':');
			if (colon == std::string::npos)
				continue;
			std::string name = line.substr(0, colon);
			std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
			response.Headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
		}
		const size_t length = response.Headers.contains("content-length") ? std::stoul(response.Headers["content-length"]) : 0;
		while (m_Buffer.size() < length)
		{
			if (!Receive())
				return std::nullopt;
		}
		response.Body = m_Buffer.substr(0, length);
		m_Buffer.erase(0, length);
		return response;
	}

	// True when the server ended the connection (the next read meets its end) within five seconds.
	bool ServerClosed()
	{
		while (Receive())
		{
		}
		return m_PeerClosed;
	}

private:
	bool Receive()
	{
		char chunk[65536];
		for (;;)
		{
			const ssize_t count = recv(m_Descriptor, chunk, sizeof(chunk), 0);
			if (count < 0 && errno == EINTR)
				continue;
			if (count <= 0)
			{
				m_PeerClosed = count == 0 || errno == ECONNRESET;
				return false;
			}
			m_Buffer.append(chunk, size_t(count));
			return true;
		}
	}

	int m_Descriptor = -1;
	bool m_Connected = false;
	bool m_PeerClosed = false;
	std::string m_Buffer;
};

} // namespace Vorna::TestSupport
