#include "Vorna/Script/ScriptGlue/MessageCalls.h"

#include "Vorna/Editor/UserMessage.h"

#include <string>

namespace Vorna::InternalCalls {

namespace {

void ShowMessage(UserMessage::Type type, Tessel::String message, float seconds)
{
	const std::string text = message;
	Tessel::String::Free(message);
	UserMessage::Show(type, text, seconds);
}

} // namespace

void Message_Info(Tessel::String message, float seconds)
{
	ShowMessage(UserMessage::Type::Info, message, seconds);
}

void Message_Warning(Tessel::String message, float seconds)
{
	ShowMessage(UserMessage::Type::Warning, message, seconds);
}

void Message_Error(Tessel::String message, float seconds)
{
	ShowMessage(UserMessage::Type::Error, message, seconds);
}

void Message_Success(Tessel::String message, float seconds)
{
	ShowMessage(UserMessage::Type::Success, message, seconds);
}

} // namespace Vorna::InternalCalls
