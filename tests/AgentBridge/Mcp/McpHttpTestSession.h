#pragma once

#include "AgentBridge/Mcp/HttpTestClient.h"
#include "AgentBridge/Mcp/McpToolReply.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

// An MCP client over Streamable HTTP as a well-behaved local agent speaks it, on one keep-alive
// connection: "initialize", then every request carries the session id handed out. Status of the
// last exchange in LastStatus (0 when it failed).
class McpHttpTestSession
{
public:
	explicit McpHttpTestSession(uint16_t port, std::string bearerToken = {}) : m_Port(port), m_Client(port), m_Token(std::move(bearerToken)) {}

	// "initialize" and "notifications/initialized"; true when the server handed out a session.
	bool Initialize()
	{
		const HttpTestResponse initialized = Post(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})");
		m_SessionId = initialized.Header("mcp-session-id");
		if (initialized.Status != 200 || m_SessionId.empty())
			return false;
		return Post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})").Status == 202;
	}

	// The JSON-RPC reply body to one "tools/call".
	std::string CallToolReply(const std::string& tool, const std::string& argumentsJson)
	{
		return Post(R"({"jsonrpc":"2.0","id":)" + std::to_string(++m_NextId) + R"(,"method":"tools/call","params":{"name":")" + tool
			+ R"(","arguments":)" + argumentsJson + "}}")
			.Body;
	}

	// The tool's own reply text to one call (see McpToolReplyText).
	std::string CallTool(const std::string& tool, const std::string& argumentsJson)
	{
		return McpToolReplyText(tool, McpContentText(CallToolReply(tool, argumentsJson)));
	}

	HttpTestResponse Post(const std::string& body)
	{
		std::vector<std::string> headers = { "Host: 127.0.0.1:" + std::to_string(m_Port), "Content-Type: application/json",
			"Accept: application/json, text/event-stream" };
		if (!m_SessionId.empty())
			headers.push_back("Mcp-Session-Id: " + m_SessionId);
		if (!m_Token.empty())
			headers.push_back("Authorization: Bearer " + m_Token);
		HttpTestResponse response = m_Client.Exchange(BuildHttpRequest("POST", "/mcp", headers, body)).value_or(HttpTestResponse{});
		LastStatus = response.Status;
		return response;
	}

	const std::string& GetSessionId() const { return m_SessionId; }

	int LastStatus = 0;

private:
	uint16_t m_Port;
	HttpTestClient m_Client;
	std::string m_Token;
	std::string m_SessionId;
	int m_NextId = 0;
};

} // namespace Vorna::TestSupport
