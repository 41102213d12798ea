#include "AgentBridge/Agent/AgentChatPanel.h"

namespace Vorna {

void AgentChatPanel::SetSceneContext(const Ref<Scene>& scene)
{
	// The idle client never streams or runs a tool, so there is nothing to cancel before the scene goes.
	m_AgentInterface.SetActiveScene(scene);
}

void AgentChatPanel::SubmitUserMessageProgrammatic(const std::string& text)
{
	if (text.empty())
		return;
	m_Client.SubmitUserMessage(text);
}

} // namespace Vorna
