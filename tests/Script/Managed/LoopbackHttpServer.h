#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace Vorna::ScriptGlueTest {

// A cpp-httplib server on an ephemeral loopback port, running while the object lives; routes are
// added to `Http` before Start. Counts the requests it received.
class LoopbackHttpServer
{
public:
	LoopbackHttpServer()
	{
		// Counted before the handler answers, so a client that has its reply sees the count.
		Http.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
			++m_Requests;
			return httplib::Server::HandlerResponse::Unhandled;
		});
	}
	~LoopbackHttpServer()
	{
		Http.stop();
		if (m_Thread.joinable())
			m_Thread.join();
	}

	void Start()
	{
		m_Port = Http.bind_to_any_port("127.0.0.1");
		m_Thread = std::thread([this] { Http.listen_after_bind(); });
		while (!Http.is_running())
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}

	std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
	int Port() const { return m_Port; }
	int Requests() const { return m_Requests.load(); }

	httplib::Server Http;

private:
	int m_Port = 0;
	std::atomic<int> m_Requests = 0;
	std::thread m_Thread;
};

} // namespace Vorna::ScriptGlueTest
