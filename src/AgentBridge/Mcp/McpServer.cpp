#include "AgentBridge/Mcp/McpServer.h"

#include "AgentBridge/Mcp/HttpTransport.h"
#include "AgentBridge/Mcp/JsonRpc.h"
#include "AgentBridge/Mcp/McpSession.h"
#include "AgentBridge/Mcp/SocketSystem.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include <algorithm>
#include <array>
#include <exception>

namespace Vorna::Bridge {

namespace {

std::atomic<McpServer*> s_GlobalInstance = nullptr;

// How often the accept thread looks at the running flag when nothing wakes it.
constexpr int s_AcceptWaitMilliseconds = 200;

// MCP protocol revisions this server speaks, newest first.
constexpr std::array<std::string_view, 1> s_SupportedProtocolVersions = { "2025-03-26" };

// The requested revision when this server speaks it, else the newest one it speaks.
std::string_view NegotiateProtocolVersion(const std::string& initializeParams)
{
	SimdjsonBridge::Parser parser;
	SimdjsonBridge::Document document = parser.Parse(initializeParams);
	SimdjsonBridge::Object params = document.AsObject();
	const std::string requested = SimdjsonBridge::GetString(params, "protocolVersion", "");
	const auto supported = std::find(s_SupportedProtocolVersions.begin(), s_SupportedProtocolVersions.end(), requested);
	return supported != s_SupportedProtocolVersions.end() ? *supported : s_SupportedProtocolVersions.front();
}

std::string BuildInitializeResult(std::string_view protocolVersion)
{
	return R"({"protocolVersion":")" + std::string(protocolVersion) +
		R"(","serverInfo":{"name":"PindoEditor","version":"0.1.0"},"capabilities":{"tools":{}}})";
}

// What a "tools/call" names: the first "name" member, which must be a string, and the first
// "arguments" member as compact JSON ("{}" when absent).
struct ToolCall
{
	std::string Name;
	std::string Arguments = "{}";
};

// `params` is the compact text that ParseJsonRpcLine made, so a raw member is already compact.
std::optional<ToolCall> ReadToolCall(const std::string& params)
{
	SimdjsonBridge::Parser parser;
	SimdjsonBridge::Document document = parser.Parse(params);
	SimdjsonBridge::Object object = document.AsObject();
	if (!object.IsValid())
		return std::nullopt;

	ToolCall call;
	bool seenName = false, seenArguments = false, nameIsString = false;
	object.ForEachField([&](std::string_view key, SimdjsonBridge::Value value) {
		if (key == "name" && !seenName)
		{
			seenName = true;
			SimdjsonBridge::Error error = SimdjsonBridge::Error::None;
			call.Name = value.GetString(&error);
			nameIsString = error == SimdjsonBridge::Error::None;
		}
		else if (key == "arguments" && !seenArguments)
		{
			seenArguments = true;
			call.Arguments = value.GetRawJson();
		}
		return true;
	});
	if (!nameIsString)
		return std::nullopt;
	return call;
}

// Tools report failures inside their text: a status word "ERROR..." or a harness reply {"ok":false...}.
bool IsFailureText(std::string_view text)
{
	return text.starts_with("ERROR") || text.starts_with(R"({"ok":false)");
}

std::string BuildToolResult(std::string_view text)
{
	std::string result = R"({"content":[{"type":"text","text":")";
	result += EscapeJsonString(text);
	result += R"("}])";
	// Clients tell a failed call by this flag; a successful result keeps the plain form.
	if (IsFailureText(text))
		result += R"(,"isError":true)";
	result += '}';
	return result;
}

} // namespace

McpServer::McpServer()
{
	s_GlobalInstance.store(this, std::memory_order_release);
}

McpServer::~McpServer()
{
	Stop();
	McpServer* self = this;
	s_GlobalInstance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

McpServer* McpServer::GetGlobal()
{
	return s_GlobalInstance.load(std::memory_order_acquire);
}

void McpServer::RegisterTool(std::unique_ptr<McpTool> tool)
{
	VN_CORE_VERIFY(!IsRunning(), "[McpServer] tools are registered before the server starts");
	if (!tool)
		return;
	const std::string name(tool->GetName());
	m_Tools.try_emplace(name, std::move(tool));
}

bool McpServer::Start(uint16_t port, const std::optional<McpHttpConfig>& httpConfig)
{
	if (IsRunning())
		return true;
	if (!SocketSystem::Startup())
		return false;

	const bool httpOnly = httpConfig && httpConfig->authMode == AuthMode::BearerToken;
	if (httpOnly)
	{
		VN_CORE_INFO("[McpServer] a bearer token is set: TCP is not started, as it carries no credential; HTTP only");
		m_Running.store(true, std::memory_order_release);
	}
	else if (!StartTcp(port))
	{
		SocketSystem::Shutdown();
		return false;
	}
	if (!httpConfig)
		return true;

	m_Http = std::make_unique<HttpTransport>();
	if (!m_Http->Start(*this, *httpConfig))
	{
		VN_CORE_ERROR("[McpServer] HTTP transport failed to start; rolling back TCP listener");
		m_Http.reset();
		Stop();
		return false;
	}
	m_HttpPort.store(m_Http->GetPort(), std::memory_order_release);
	return true;
}

bool McpServer::StartTcp(uint16_t port)
{
	std::optional<Socket> listener = Socket::Listen(port);
	if (!listener)
		return false;
	m_Listener = std::move(*listener);
	m_Port.store(m_Listener.GetLocalPort(), std::memory_order_release);
	m_Running.store(true, std::memory_order_release);
	m_AcceptThread.Start([this] { AcceptLoop(); });
	VN_CORE_INFO("[McpServer] TCP listening on 127.0.0.1:{} with {} tools", GetPort(), m_Tools.size());
	return true;
}

void McpServer::Stop()
{
	if (!m_Running.exchange(false, std::memory_order_acq_rel))
		return;

	// Connections and HTTP workers in a long tool call (a pack install) are waited for below;
	// cancel those calls first.
	for (const auto& [name, tool] : m_Tools)
		tool->CancelRunningCalls();

	// HTTP first: its workers dispatch into this server until the transport has stopped.
	m_HttpPort.store(0, std::memory_order_release);
	if (m_Http)
	{
		m_Http->Stop();
		m_Http.reset();
	}

	// A shut-down listener wakes the accept thread at once; it is closed only after the thread left.
	m_Listener.Shutdown();
	m_AcceptThread.Join();
	m_Listener.Close();

	{
		std::lock_guard lock(m_SessionsMutex);
		// Wake every connection first, then wait: they wind down side by side.
		for (const std::shared_ptr<McpSession>& session : m_Sessions)
			session->RequestStop();
		for (const std::shared_ptr<McpSession>& session : m_Sessions)
			session->Join();
		m_Sessions.clear();
	}
	m_RefusingConnections = false;
	m_Port.store(0, std::memory_order_release);
	SocketSystem::Shutdown();
	VN_CORE_INFO("[McpServer] stopped");
}

void McpServer::AcceptLoop()
{
	while (IsRunning())
	{
		if (!m_Listener.WaitUntilReadable(s_AcceptWaitMilliseconds))
			continue;
		std::optional<Socket> connection = m_Listener.Accept();
		if (!connection)
			continue; // the loop condition notices a Stop
		AdmitConnection(std::move(*connection));
	}
}

void McpServer::AdmitConnection(Socket connection)
{
	std::shared_ptr<McpSession> session;
	{
		std::lock_guard lock(m_SessionsMutex);
		// Finished sessions have closed their sockets already; dropping them joins their ended threads.
		std::erase_if(m_Sessions, [](const std::shared_ptr<McpSession>& served) { return served->IsFinished(); });
		if (m_Sessions.size() >= MaxConnections)
		{
			if (!m_RefusingConnections)
				VN_CORE_WARN("[McpServer] {} connections open; closing new connections until one ends", MaxConnections);
			m_RefusingConnections = true;
			return; // the connection closes here
		}
		m_RefusingConnections = false;
		session = std::make_shared<McpSession>(std::move(connection), *this);
		m_Sessions.push_back(session);
	}
	session->Start();
}

std::string McpServer::BuildToolsListJson() const
{
	std::string list = "[";
	for (const auto& [name, tool] : m_Tools)
	{
		if (list.size() > 1)
			list += ',';
		list += tool->GetDescriptorJson();
	}
	list += ']';
	return list;
}

std::string McpServer::DispatchToolCall(std::string_view name, const std::string& argumentsJson, std::string& error)
{
	const auto found = m_Tools.find(std::string(name));
	if (found == m_Tools.end())
	{
		error = "unknown tool: " + std::string(name);
		return {};
	}
	try
	{
		return found->second->Invoke(argumentsJson);
	}
	catch (const std::exception& exception)
	{
		error = std::string("tool threw: ") + exception.what();
	}
	catch (...)
	{
		error = "tool threw (non-std)";
	}
	return {};
}

std::string McpServer::ReplyToToolCall(const JsonRpcId& id, const std::string& params)
{
	const std::optional<ToolCall> call = ReadToolCall(params);
	if (!call)
		return BuildJsonRpcError(id, JsonRpcErrorCode::InvalidParams, "expected {name, arguments}");
	std::string error;
	const std::string text = DispatchToolCall(call->Name, call->Arguments, error);
	if (!error.empty())
		return BuildJsonRpcError(id, JsonRpcErrorCode::MethodNotFound, error);
	return BuildJsonRpcResult(id, BuildToolResult(text));
}

std::string McpServer::DispatchRpcLine(std::string_view line)
{
	const std::optional<JsonRpcRequest> request = ParseJsonRpcLine(line);
	if (!request)
		return BuildJsonRpcError({}, JsonRpcErrorCode::ParseError, "malformed JSON-RPC");

	const JsonRpcId& id = request->Id;
	const std::string& method = request->Method;
	if (method.starts_with("notifications/"))
		return {};

	std::string reply;
	if (method == "initialize")
		reply = BuildJsonRpcResult(id, BuildInitializeResult(NegotiateProtocolVersion(request->Params)));
	else if (method == "tools/list")
		reply = BuildJsonRpcResult(id, R"({"tools":)" + BuildToolsListJson() + "}");
	else if (method == "tools/call")
		reply = ReplyToToolCall(id, request->Params);
	else if (method == "ping")
		reply = BuildJsonRpcResult(id, "{}");
	else
		reply = BuildJsonRpcError(id, JsonRpcErrorCode::MethodNotFound, "unknown method: " + method);

	// A request without a usable id is a notification: its work is done, but it is never answered.
	if (!id.IsPresent())
		return {};
	return reply;
}

} // namespace Vorna::Bridge
