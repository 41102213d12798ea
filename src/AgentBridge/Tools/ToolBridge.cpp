#include "AgentBridge/Tools/ToolBridge.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "AgentBridge/IEditorAgentHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/JsonRpc.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Mcp/McpTool.h"
#include "AgentBridge/Tools/HeavyToolCancellation.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Core/Log.h"
#include "Vorna/SimdjsonBridge/CompactJson.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include <memory>
#include <optional>

namespace Vorna::Bridge {

namespace {

constexpr std::string_view s_EmptyInputSchema = R"({"type":"object","properties":{}})";

// One registry tool as an MCP tool: a call is handed to the main thread and answered with a small
// JSON object whose "ok" follows the tool's own verdict (a text beginning with "ERROR" failed).
class RegistryToolAdapter final : public McpTool
{
public:
	RegistryToolAdapter(std::string name, std::string descriptor, PindoEditorAgent::IEditorAgentHost* host, bool heavy)
		: m_Name(std::move(name)), m_Descriptor(std::move(descriptor)), m_Host(host), m_Heavy(heavy)
	{
	}

	std::string_view GetName() const override { return m_Name; }
	std::string GetDescriptorJson() const override { return m_Descriptor; }

	std::string Invoke(const std::string& argumentsJson) override
	{
		// A heavy tool (download, install, build, import) runs here, as the in-editor chat runs it
		// on its worker: its operation sends only its scene steps to the main thread. Held on the
		// main thread as one work item, it would freeze the editor for the whole job, outlast the
		// dispatcher's wait, and deadlock against a main thread that waits for the same lock.
		if (m_Heavy)
			return Run(m_Host, m_Name, argumentsJson);
		// Copies only: the work may run after this caller stopped waiting.
		return MainThreadDispatcher::Execute(
			[name = m_Name, host = m_Host, arguments = argumentsJson]() -> std::string { return Run(host, name, arguments); });
	}

	void CancelRunningCalls() override
	{
		if (m_Heavy)
			HeavyToolCancellation::CancelAll();
	}

private:
	static std::string Run(PindoEditorAgent::IEditorAgentHost* host, const std::string& name, const std::string& arguments)
	{
		if (!host)
			return R"({"ok":false,"error":"no agent host"})";
		AgentChatPanel* panel = host->GetAgentChatPanel();
		if (!panel)
			return R"({"ok":false,"error":"no AgentChatPanel"})";
		const std::string result = ToolRegistry::Get().Execute(panel->GetAgentInterface(), name, arguments);
		const bool failed = result.starts_with("ERROR");
		return std::string(failed ? R"({"ok":false,"result":")" : R"({"ok":true,"result":")") + EscapeJsonString(result) + "\"}";
	}

	std::string m_Name; // also the registry name each call passes on
	std::string m_Descriptor;
	PindoEditorAgent::IEditorAgentHost* m_Host; // not owned
	bool m_Heavy;
};

std::string ReadString(SimdjsonBridge::Object& object, std::string_view key, bool& isString)
{
	SimdjsonBridge::Error error = SimdjsonBridge::Error::None;
	const std::string_view text = object.FindField(key).GetString(&error);
	isString = error == SimdjsonBridge::Error::None;
	return isString ? std::string(text) : std::string();
}

// The MCP descriptor of one element of the registry's tool list; empty for a malformed element.
std::optional<std::string> BuildDescriptor(SimdjsonBridge::Value& element, std::string& name)
{
	SimdjsonBridge::Object tool = element.AsObject();
	SimdjsonBridge::Object function = tool.FindField("function").AsObject();
	if (!tool.IsValid() || !function.IsValid())
		return std::nullopt;
	bool isString = false;
	name = ReadString(function, "name", isString);
	if (!isString)
		return std::nullopt;
	const std::string description = ReadString(function, "description", isString);

	SimdjsonBridge::Error error = SimdjsonBridge::Error::None;
	const std::string_view rawSchema = function.FindField("parameters").GetRawJson(&error);
	std::optional<std::string> schema;
	if (error == SimdjsonBridge::Error::None)
		schema = SimdjsonBridge::CompactJson(rawSchema);
	// The name is escaped too: a registry name never needs it, but the descriptor stays JSON whatever it holds.
	return R"({"name":")" + EscapeJsonString(name) + R"(","description":")" + EscapeJsonString(description) + R"(","inputSchema":)" +
		(schema ? *schema : std::string(s_EmptyInputSchema)) + "}";
}

} // namespace

void ToolBridge::RegisterTools(McpServer& server)
{
	const std::string definitions = ToolRegistry::Get().BuildToolDefinitionsJson();
	{
		SimdjsonBridge::DomParser validator;
		const SimdjsonBridge::DomElement root = validator.Parse(definitions);
		if (!root.IsValid())
		{
			VN_CORE_ERROR("[ToolBridge] failed to parse ToolRegistry JSON - nothing registered");
			return;
		}
		if (!root.GetArray().IsValid())
		{
			VN_CORE_ERROR("[ToolBridge] ToolRegistry JSON is not an array");
			return;
		}
	}

	SimdjsonBridge::Parser parser;
	SimdjsonBridge::Document document = parser.Parse(definitions);
	size_t count = 0;
	document.GetArray().ForEach([&](SimdjsonBridge::Value element) {
		std::string name;
		if (std::optional<std::string> descriptor = BuildDescriptor(element, name))
		{
			const auto& tools = ToolRegistry::Get().GetTools();
			const auto tool = tools.find(name);
			const bool heavy = tool != tools.end() && tool->second.Heavy;
			server.RegisterTool(std::make_unique<RegistryToolAdapter>(name, std::move(*descriptor), m_Host, heavy));
			++count;
		}
		return true;
	});
	VN_CORE_INFO("[ToolBridge] registered {} ToolRegistry tools at MCP root", count);
}

} // namespace Vorna::Bridge
