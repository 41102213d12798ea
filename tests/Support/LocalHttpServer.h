#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vorna::TestSupport {

// A tiny HTTP/1.1 server on an ephemeral loopback port for download tests: it answers GET with
// the body registered for the request's path (query ignored) or 404, closes every connection
// after one answer, records each request target, and stops by itself after 30 seconds at most.
// A path can be made to stall: its requests get no answer at all.
class LocalHttpServer
{
public:
	explicit LocalHttpServer(std::map<std::string, std::string> bodies) : m_Bodies(std::move(bodies))
	{
		m_Socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = 0;
		bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
		listen(m_Socket, 8);
		socklen_t length = sizeof(address);
		getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
		m_Port = ntohs(address.sin_port);
		m_Thread = std::thread([this] { Serve(); });
	}

	~LocalHttpServer()
	{
		m_Stop = true;
		m_Thread.join();
		close(m_Socket);
	}

	std::string Url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(m_Port) + target; }

	// Requests for `path` are read and then never answered until the server stops (a stalled peer).
	void StallOn(std::string path)
	{
		std::scoped_lock lock(m_Mutex);
		m_StallPath = std::move(path);
	}

	std::vector<std::string> Requests() const
	{
		std::scoped_lock lock(m_Mutex);
		return m_Requests;
	}

private:
	void Serve()
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (!m_Stop && std::chrono::steady_clock::now() < deadline)
		{
			pollfd waiting{ m_Socket, POLLIN, 0 };
			if (poll(&waiting, 1, 50) <= 0)
				continue;
			const int client = accept4(m_Socket, nullptr, nullptr, SOCK_CLOEXEC);
			if (client >= 0)
			{
				Answer(client);
				close(client);
			}
		}
	}

	void Answer(int client)
	{
		std::string request;
		char chunk[1024];
		while (request.find("\r\n\r\n") == std::string::npos)
		{
			pollfd readable{ client, POLLIN, 0 };
			if (poll(&readable, 1, 2000) <= 0)
				return;
			const ssize_t count = read(client, chunk, sizeof(chunk));
			if (count <= 0)
				return;
			request.append(chunk, size_t(count));
		}

		const size_t start = request.find(' ') + 1;
		const std::string target = request.substr(start, request.find(' ', start) - start);
		bool stall = false;
		{
			std::scoped_lock lock(m_Mutex);
			m_Requests.push_back(target);
			stall = target.substr(0, target.find('?')) == m_StallPath;
		}
		while (stall && !m_Stop)
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		if (stall)
			return;
		const auto body = m_Bodies.find(target.substr(0, target.find('?')));
		const std::string response = body == m_Bodies.end()
			? std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found")
			: "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body->second.size()) + "\r\nConnection: close\r\n\r\n" + body->second;
		for (size_t sent = 0; sent < response.size();)
		{
			const ssize_t count = write(client, response.data() + sent, response.size() - sent);
			if (count <= 0)
				return;
			sent += size_t(count);
		}
	}

	std::map<std::string, std::string> m_Bodies;
	int m_Socket = -1;
	uint16_t m_Port = 0;
	std::atomic<bool> m_Stop = false;
	std::thread m_Thread;
	mutable std::mutex m_Mutex; // guards m_Requests and m_StallPath
	std::vector<std::string> m_Requests;
	std::string m_StallPath;
};

} // namespace Vorna::TestSupport
