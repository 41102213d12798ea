#pragma once

#include "AgentBridge/Agent/AgentClient.h"
#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "Vorna/Editor/EditorPanel.h"

#include <string>

namespace Vorna {

// The in-editor agent chat panel, registered as "AgentPanel". It owns the one agent interface
// object that MCP tool calls and the chat act through, and the chat's model client (idle in this
// build: no model is configured). Main thread.
class AgentChatPanel : public EditorPanel
{
public:
	AgentChatPanel() = default;

	// The scene the agent tools act on from now on; null when the editor has none.
	void SetSceneContext(const Ref<Scene>& scene) override;
	// Sends the text through the client as a typed message would be; nothing for an empty text.
	void SubmitUserMessageProgrammatic(const std::string& text);

	VornaAgentInterface& GetAgentInterface() { return m_AgentInterface; }
	AgentClient& GetAgentClient() { return m_Client; }

private:
	// Declared first: the client may keep a pointer to it, so it is built before and destroyed after.
	VornaAgentInterface m_AgentInterface;
	AgentClient m_Client;
};

} // namespace Vorna
