#include "Tessel/HostEntries.h"

#include "Tessel/HostInstance.h"

namespace Tessel::HostEntries {

namespace {
MessageCallbackFn s_MessageCallback;
ExceptionCallbackFn s_ExceptionCallback;
MessageLevel s_MessageFilter = MessageLevel::All;
} // namespace

void InstallMessageCallback(MessageCallbackFn callback, MessageLevel filter)
{
	s_MessageCallback = std::move(callback);
	s_MessageFilter = filter;
}

void InstallExceptionCallback(ExceptionCallbackFn callback)
{
	s_ExceptionCallback = std::move(callback);
}

void MessageEntry(String message, int32_t level)
{
	if ((level & static_cast<int32_t>(s_MessageFilter)) == 0 || !s_MessageCallback)
		return;
	s_MessageCallback(message.m_Text ? std::string_view(message.m_Text) : std::string_view(), static_cast<MessageLevel>(level));
}

void ExceptionEntry(String message)
{
	ReportException(message.m_Text ? std::string_view(message.m_Text) : std::string_view());
}

void ReportException(std::string_view text)
{
	if (s_ExceptionCallback)
		s_ExceptionCallback(text);
	else if (s_MessageCallback)
		s_MessageCallback(text, MessageLevel::Error);
}

void ReportHostMessage(std::string_view text)
{
	if (s_MessageCallback)
		s_MessageCallback(text, MessageLevel::Error);
}

} // namespace Tessel::HostEntries
