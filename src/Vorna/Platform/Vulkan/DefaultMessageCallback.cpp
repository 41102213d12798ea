#include "Vorna/Platform/Vulkan/DefaultMessageCallback.h"

#include "Vorna/Core/Log.h"

namespace Vorna {

DefaultMessageCallback& DefaultMessageCallback::GetInstance()
{
	static DefaultMessageCallback instance;
	return instance;
}

void DefaultMessageCallback::message(RHI::MessageSeverity severity, const char* messageText)
{
	const auto value = uint8_t(severity);
	if (value > uint8_t(RHI::MessageSeverity::Fatal))
		return;
	Log::PrintMessage(Log::Type::Core, Log::Level(value + 1), "{0}", messageText);
}

} // namespace Vorna
