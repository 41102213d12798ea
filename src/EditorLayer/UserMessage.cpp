#include "EditorLayer/UserMessage.h"

#include "Vorna/Editor/EditorAppLog.h"

namespace Vorna::UserMessage {

void Show(Type type, const std::string& text, float /*seconds*/)
{
	switch (type)
	{
		case Type::Error: EditorAppLog::Write(Log::Level::Error, text); break;
		case Type::Warning: EditorAppLog::Write(Log::Level::Warn, text); break;
		case Type::Info:
		case Type::Success: EditorAppLog::Write(Log::Level::Info, text); break;
	}
}

} // namespace Vorna::UserMessage
