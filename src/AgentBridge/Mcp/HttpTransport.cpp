#include "AgentBridge/Mcp/HttpTransport.h"

#include "AgentBridge/Mcp/HttpRequestGuards.h"
#include "AgentBridge/Mcp/JsonRpc.h"
#include "AgentBridge/Mcp/McpHttpSessionTable.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Mcp/Socket.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Thread.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Vorna::Bridge {

namespace {

constexpr const char* s_LoopbackAddress = "127.0.0.1";
constexpr const char* s_JsonType = "application/json";

// Short enough that an idle client frees its worker soon. Stop waits for idle keep-alive
// connections and stalled readers (the library cannot wake them), so this also bounds Stop.
constexpr time_t s_KeepAliveSeconds = 5;
constexpr time_t s_ReadTimeoutSeconds = 5;
constexpr time_t s_WriteTimeoutSeconds = 5;
// Requests one connection may carry before it is closed; clients that poll keep their connection.
constexpr size_t s_KeepAliveMaxRequests = 1000;

constexpr std::string_view s_VersionBody = R"({"name":"PindoEditor","version":"0.1.0","protocolVersion":"2025-03-26"})";

void Answer(httplib::Response& response, int status, std::string_view body)
{
	response.status = status;
	response.set_content(std::string(body), s_JsonType);
}

// Methods whose body the HTTP library reads before (or, for a streaming route, while) a handler
// runs. A request of another method is answered before its body is read, and the library keeps
// the connection, so such a body would be read as the next request; bodies come only with these.
bool CarriesBody(const httplib::Request& request)
{
	const std::string& method = request.method;
	return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

std::string ReadMethod(const std::string& body)
{
	const std::optional<JsonRpcRequest> request = ParseJsonRpcLine(body);
	return request ? request->Method : std::string();
}

} // namespace

struct HttpTransport::Impl
{
	McpServer* Server = nullptr;
	McpHttpConfig Config;
	std::unique_ptr<httplib::Server> Http;
	Thread ListenerThread{ "MCP HTTP" };
	std::atomic<bool> Running = false;
	std::atomic<bool> ListenerEnded = false;
	std::atomic<uint16_t> Port = 0;
	std::unique_ptr<McpHttpSessionTable> Sessions;

	bool CheckAuth(const httplib::Request& request) const
	{
		if (Config.authMode == AuthMode::None)
			return true;
		return MatchesBearerToken(request.get_header_value("Authorization"), Config.bearerToken);
	}

	// Answers 403 and returns true unless the request names this server on loopback and comes
	// from no foreign page.
	bool RefuseForeign(const httplib::Request& request, httplib::Response& response) const
	{
		const bool foreignOrigin = request.has_header("Origin") && !IsLoopbackOrigin(request.get_header_value("Origin"));
		if (IsLoopbackHost(request.get_header_value("Host"), Port.load()) && !foreignOrigin)
			return false;
		Answer(response, 403, R"({"error":"forbidden"})");
		return true;
	}

	// Before any route. A request with a body is checked by its route once the body has been
	// read: refused unread, the body could smuggle a request past these checks.
	httplib::Server::HandlerResponse PreRoute(const httplib::Request& request, httplib::Response& response) const
	{
		if (!CarriesBody(request) && RefuseForeign(request, response))
			return httplib::Server::HandlerResponse::Handled;
		return httplib::Server::HandlerResponse::Unhandled;
	}

	void PostMcp(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader)
	{
		std::string body;
		bool tooLarge = false;
		const bool complete = reader([&](const char* data, size_t length) {
			// The library skips a stated length above the cap and answers 413 itself. A chunked body
			// is counted here, and the excess read and dropped so the connection stays in step.
			tooLarge = tooLarge || body.size() + length > Socket::MaxLineBytes;
			if (!tooLarge)
				body.append(data, length);
			return true;
		});
		if (RefuseForeign(request, response))
			return;
		if (!IsJsonContentType(request.get_header_value("Content-Type")))
			return Answer(response, 415, R"({"error":"unsupported media type: expected application/json"})");
		if (tooLarge || response.status == 413)
			return Answer(response, 413, R"({"error":"body larger than 16 MiB"})");
		if (!complete)
			return Answer(response, 400, R"({"error":"unreadable body"})");
		if (!CheckAuth(request))
			return Answer(response, 401, R"({"error":"unauthorized"})");

		Sessions->Sweep();
		if (ReadMethod(body) == "initialize")
		{
			const std::optional<std::string> id = Sessions->Create();
			if (!id)
				return Answer(response, 500, R"({"error":"no session id"})");
			response.set_header("Mcp-Session-Id", *id);
		}
		else if (const std::string id = request.get_header_value("Mcp-Session-Id"); !id.empty() && !Sessions->Touch(id))
		{
			return Answer(response, 404, R"({"error":"unknown session"})");
		}

		const std::string reply = Server->DispatchRpcLine(body);
		// Only notifications (or requests without an id): accepted, nothing to answer.
		if (reply.empty())
			response.status = 202;
		else
			Answer(response, 200, reply);
	}

	void DeleteMcp(const httplib::Request& request, httplib::Response& response)
	{
		if (RefuseForeign(request, response))
			return;
		if (!CheckAuth(request))
			return Answer(response, 401, R"({"error":"unauthorized"})");
		const std::string id = request.get_header_value("Mcp-Session-Id");
		if (!id.empty() && !Sessions->Erase(id))
			return Answer(response, 404, R"({"error":"unknown session"})");
		response.status = 204;
	}

	void Configure()
	{
		httplib::Server& http = *Http;
		const size_t workers = size_t(std::max(1, Config.workerThreads));
		http.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
		// Replaces the library's options, which would set SO_REUSEPORT and let a second editor
		// share the port.
		http.set_socket_options([](socket_t descriptor) { ApplyReuseSockopts(descriptor); });
		http.set_keep_alive_timeout(s_KeepAliveSeconds);
		http.set_keep_alive_max_count(s_KeepAliveMaxRequests);
		http.set_read_timeout(s_ReadTimeoutSeconds);
		http.set_write_timeout(s_WriteTimeoutSeconds);
		http.set_payload_max_length(Socket::MaxLineBytes);
		http.set_tcp_nodelay(true);
		http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
			Answer(response, 500, R"({"error":"internal error"})");
		});

		http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) { return PreRoute(request, response); });
		http.Post("/mcp", [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
			PostMcp(request, response, reader);
		});
		http.Delete("/mcp", [this](const httplib::Request& request, httplib::Response& response) { DeleteMcp(request, response); });
		// Streamable HTTP clients probe GET /mcp for a server-sent event stream; this server has none.
		http.Get("/mcp", [](const httplib::Request&, httplib::Response& response) {
			Answer(response, 405, R"({"error":"method not allowed"})");
			response.set_header("Allow", "POST, DELETE");
		});
		http.Get("/healthz", [](const httplib::Request&, httplib::Response& response) { Answer(response, 200, R"({"ok":true})"); });
		http.Get("/version", [](const httplib::Request&, httplib::Response& response) { Answer(response, 200, s_VersionBody); });
	}

	// The bound port, or 0 when the port cannot be had.
	uint16_t Bind()
	{
		if (Config.port == 0)
		{
			const int chosen = Http->bind_to_any_port(s_LoopbackAddress);
			return chosen > 0 ? uint16_t(chosen) : 0;
		}
		return Http->bind_to_port(s_LoopbackAddress, Config.port) ? Config.port : 0;
	}
};

HttpTransport::HttpTransport() : m_Impl(std::make_unique<Impl>())
{
}

HttpTransport::~HttpTransport()
{
	Stop();
}

bool HttpTransport::Start(McpServer& server, const McpHttpConfig& config)
{
	if (IsRunning())
		return true;
	if (config.bindScope != BindScope::Loopback)
	{
		VN_CORE_ERROR("[McpHttp] refusing to start: the MCP bridge is served on 127.0.0.1 only");
		return false;
	}
	if (config.authMode == AuthMode::BearerToken && config.bearerToken.empty())
	{
		VN_CORE_ERROR("[McpHttp] refusing to start: AuthMode::BearerToken requires a non-empty token");
		return false;
	}

	Impl& impl = *m_Impl;
	impl.Server = &server;
	impl.Config = config;
	impl.Sessions = std::make_unique<McpHttpSessionTable>(std::chrono::seconds(config.sessionIdleTimeoutSeconds), config.clock);
	impl.Http = std::make_unique<httplib::Server>();
	impl.Configure();
	const uint16_t port = impl.Bind();
	if (port == 0)
	{
		VN_CORE_ERROR("[McpHttp] bind {}:{} failed", s_LoopbackAddress, config.port);
		impl.Http.reset();
		return false;
	}

	impl.Port.store(port);
	impl.ListenerEnded.store(false);
	impl.ListenerThread.Start([&impl] {
		impl.Http->listen_after_bind();
		impl.ListenerEnded.store(true);
	});
	// The library has no readiness call; a stop before its loop has begun would be lost and the
	// join would never return, so wait until the loop runs.
	while (!impl.Http->is_running() && !impl.ListenerEnded.load())
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	if (!impl.Http->is_running())
	{
		impl.ListenerThread.Join();
		VN_CORE_ERROR("[McpHttp] the listen loop on {}:{} ended at once", s_LoopbackAddress, port);
		impl.Http.reset();
		impl.Port.store(0);
		return false;
	}

	impl.Running.store(true);
	VN_CORE_INFO("[McpHttp] listening on {}:{} (POST /mcp, GET /healthz, GET /version)", s_LoopbackAddress, port);
	return true;
}

void HttpTransport::Stop()
{
	Impl& impl = *m_Impl;
	if (!impl.Running.exchange(false))
		return;
	// Closing the listening socket ends the accept loop; the loop then waits for its workers,
	// which leave idle keep-alive connections at once and finish requests in progress.
	impl.Http->stop();
	impl.ListenerThread.Join();
	impl.Http.reset();
	impl.Sessions->Clear();
	VN_CORE_INFO("[McpHttp] stopped");
}

bool HttpTransport::IsRunning() const
{
	return m_Impl->Running.load();
}

uint16_t HttpTransport::GetPort() const
{
	return m_Impl->Port.load();
}

} // namespace Vorna::Bridge
