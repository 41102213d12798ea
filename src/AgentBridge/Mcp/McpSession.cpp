#include "AgentBridge/Mcp/McpSession.h"

#include "AgentBridge/Mcp/JsonRpc.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "Vorna/Core/Log.h"

namespace Vorna::Bridge {

McpSession::McpSession(Socket socket, McpServer& server)
	: m_Socket(std::move(socket)), m_Server(server), m_Thread("MCP Session")
{
}

McpSession::~McpSession()
{
	Stop();
	CloseSocket(); // a session that never started still owns its connection
}

void McpSession::Start()
{
	m_Thread.Start([this] { Run(); });
}

void McpSession::RequestStop()
{
	m_StopRequested.store(true, std::memory_order_release);
	std::lock_guard lock(m_SocketOpenMutex);
	m_Socket.Shutdown();
}

void McpSession::Join()
{
	m_Thread.Join();
}

void McpSession::Stop()
{
	RequestStop();
	Join();
}

void McpSession::Run()
{
	VN_CORE_INFO("[McpServer] session started");
	bool isFirstLine = true;
	while (!m_StopRequested.load(std::memory_order_acquire))
	{
		const std::optional<std::string> line = m_Socket.ReadLine();
		if (!line)
			break;
		if (line->empty())
			continue;
		if (!ServeLine(*line, isFirstLine))
			break;
		isFirstLine = false;
	}
	CloseSocket();
	VN_CORE_INFO("[McpServer] session ended");
	m_Finished.store(true, std::memory_order_release);
}

bool McpSession::ServeLine(const std::string& line, bool isFirstLine)
{
	// A client that opens with something other than JSON speaks another protocol (a browser's
	// request to the wrong port, for one): nothing it sends is run or answered.
	if (isFirstLine && !IsJsonText(line))
	{
		VN_CORE_WARN("[McpServer] connection did not open with JSON; closing it");
		return false;
	}
	const std::string reply = m_Server.DispatchRpcLine(line);
	return reply.empty() || m_Socket.WriteLine(reply);
}

void McpSession::CloseSocket()
{
	std::lock_guard lock(m_SocketOpenMutex);
	m_Socket.Close();
}

} // namespace Vorna::Bridge
