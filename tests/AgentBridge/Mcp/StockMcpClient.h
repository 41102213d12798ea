#pragma once

#include "Support/TestPaths.h"
#include "Vorna/Platform/ProcessHelper.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace Vorna::TestSupport {

// The stock MCP TypeScript SDK client (the npm package the set-up script installs) run on Node.js
// against an MCP HTTP port, and driven line by line through the script
// AgentBridge/Mcp/StockClient/stock-mcp-client.cjs: it connects at once, then lists tools, calls
// them and closes when told.
class StockMcpClient
{
public:
	// Why the client cannot run here (no Node.js, or the SDK not installed); empty when it can.
	static std::string WhyUnavailable()
	{
		if (FindNode().empty())
			return "Node.js is not installed; the stock MCP client's checks are skipped";
		if (!std::filesystem::exists(McpClientModulesPath() / "@modelcontextprotocol" / "sdk" / "package.json"))
			return "the stock MCP client is not installed in " + McpClientModulesPath().string() + " (scripts/setup.sh installs it)";
		return {};
	}

	explicit StockMcpClient(uint16_t httpPort, const std::filesystem::path& tokenFile = {})
	{
		ProcessInfo info;
		info.FilePath = FindNode();
		info.Arguments = { "--no-warnings", (TestsSourceDirectory() / "AgentBridge" / "Mcp" / "StockClient" / "stock-mcp-client.cjs").string(),
			"--modules=" + McpClientModulesPath().string(), "--url=http://127.0.0.1:" + std::to_string(httpPort) + "/mcp" };
		if (!tokenFile.empty())
			info.Arguments.push_back("--token-file=" + tokenFile.string());
		info.RedirectInput = true;
		info.RedirectOutput = true;
		m_Process = ProcessHelper::StartProcess(info);
	}
	~StockMcpClient()
	{
		if (m_Process != 0)
			ProcessHelper::DestroyProcess(m_Process, 1);
	}
	StockMcpClient(const StockMcpClient&) = delete;
	StockMcpClient& operator=(const StockMcpClient&) = delete;

	// The next event line (CONNECTED, TOOLS, ERROR or CLOSED with its words); empty when the client
	// ended without one.
	std::string ReadEvent()
	{
		for (std::string line = ReadLine(); m_Process != 0 && !(line.empty() && m_Ended); line = ReadLine())
		{
			for (const char* event : { "CONNECTED ", "TOOLS ", "ERROR ", "CLOSED" })
				if (line.starts_with(event))
					return line;
		}
		return {};
	}

	std::string ListTools()
	{
		Send("list");
		return ReadEvent();
	}

	// The first content item's text of the tool's reply; "<client ended>" with what it said last
	// when the client stopped instead.
	std::string CallTool(const std::string& tool, const std::string& argumentsJson)
	{
		Send("call " + tool + " " + argumentsJson);
		for (std::string line = ReadLine(); !(line.empty() && m_Ended); line = ReadLine())
		{
			if (line.starts_with("ERROR "))
				return "<client ended> " + line;
			if (!line.starts_with("RESULT "))
				continue;
			const size_t length = std::stoul(line.substr(7));
			while (m_Buffer.size() < length + 1 && Receive())
			{
			}
			std::string text = m_Buffer.substr(0, length);
			m_Buffer.erase(0, std::min(m_Buffer.size(), length + 1));
			return text;
		}
		return "<client ended>";
	}

	// Asks the client to end its session and waits for it; its exit status.
	int Close()
	{
		Send("close");
		return Wait();
	}

	int Wait()
	{
		ProcessHelper::CloseProcessInput(m_Process);
		const ProcessResult result = ProcessHelper::WaitProcess(std::exchange(m_Process, UUID(0)));
		m_Buffer += result.Output;
		return result.ExitCode;
	}

	// Whatever the client printed that has not been read (after Close or Wait: everything left).
	const std::string& GetUnreadOutput() const { return m_Buffer; }

private:
	static std::filesystem::path FindNode()
	{
		const char* path = std::getenv("PATH");
		std::istringstream folders(path ? path : "");
		for (std::string folder; std::getline(folders, folder, ':');)
			if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / "node"))
				return std::filesystem::path(folder) / "node";
		return {};
	}

	void Send(const std::string& line)
	{
		const std::string bytes = line + "\n";
		ProcessHelper::WriteProcess(m_Process, bytes.data(), bytes.size());
	}

	bool Receive()
	{
		char chunk[4096];
		const uint64_t count = m_Process != 0 ? ProcessHelper::ReadProcessOutput(m_Process, chunk, sizeof(chunk)) : 0;
		m_Ended = m_Ended || count == 0;
		m_Buffer.append(chunk, size_t(count));
		return count != 0;
	}

	// The next whole line without its LF; empty at the end of the output.
	std::string ReadLine()
	{
		size_t end;
		while ((end = m_Buffer.find('\n')) == std::string::npos)
		{
			if (!Receive())
				return std::exchange(m_Buffer, {});
		}
		std::string line = m_Buffer.substr(0, end);
		m_Buffer.erase(0, end + 1);
		return line;
	}

	UUID m_Process = 0;
	std::string m_Buffer;
	bool m_Ended = false;
};

} // namespace Vorna::TestSupport
