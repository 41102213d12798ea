#include "AgentBridge/Agent/AgentChatPanel.h"

#include "Vorna/ImGui/PlaceholderWindow.h"

namespace Vorna {

void AgentChatPanel::OnImGuiRender(bool& isOpen)
{
	DrawPlaceholderWindow("Agent", "AgentPanel", isOpen);
}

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
