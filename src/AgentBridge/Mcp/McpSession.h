#pragma once

#include "AgentBridge/Mcp/Socket.h"
#include "Vorna/Core/Thread.h"

#include <atomic>
#include <mutex>

namespace Vorna::Bridge {

class McpServer;

// One TCP connection of the MCP server and its thread: one request line in, one reply line out,
// strictly in order. The thread closes the socket as soon as its loop ends, so a finished session
// holds no descriptor; the server only has to join it.
class McpSession
{
public:
	// Takes the connected socket; starts nothing.
	McpSession(Socket socket, McpServer& server);
	// Stops the thread and waits for it.
	~McpSession();
	McpSession(const McpSession&) = delete;
	McpSession& operator=(const McpSession&) = delete;

	// Starts the connection's thread. Called once, by the server's accept thread.
	void Start();
	// Asks the thread to stop and wakes it from a blocked read or send; returns at once. A tool
	// call in progress finishes first. Any thread.
	void RequestStop();
	// Waits for the thread to end. Not from the session's own thread.
	void Join();
	// RequestStop then Join.
	void Stop();

	// True once the thread has closed the connection and is about to end. Any thread.
	bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }

private:
	void Run();
	// Handles one non-empty line; false when the connection is to end.
	bool ServeLine(const std::string& line, bool isFirstLine);
	void CloseSocket();

private:
	Socket m_Socket;
	McpServer& m_Server;
	Thread m_Thread;
	std::atomic<bool> m_StopRequested = false;
	std::atomic<bool> m_Finished = false;
	// Guards the socket's descriptor between the thread's close and another thread's shutdown, so
	// that a shutdown never lands on a descriptor number already closed and handed out again.
	std::mutex m_SocketOpenMutex;
};

} // namespace Vorna::Bridge
