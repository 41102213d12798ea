#include "AgentBridge/Agent/AgentClient.h"

#include "Vorna/Core/Log.h"

namespace Vorna {

void AgentClient::SubmitUserMessage(const std::string& text, bool isImage)
{
	m_Messages.push_back({ "user", text, {}, {}, isImage, false });
	VN_CORE_WARN_TAG("AgentChat", "No agent model is configured in this build; the message is kept in the conversation without an answer");
}

void AgentClient::ClearMessages()
{
	m_Messages.clear();
	++m_MessageRevision;
}

} // namespace Vorna
