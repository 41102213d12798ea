#pragma once

#include "Vorna/RHI/RHITypes.h"

namespace Vorna {

// Sends the RHI's messages to the core log: Info, Warning, Error and Fatal at the log levels of the
// same names (Fatal only logs). Stateless; any thread.
class DefaultMessageCallback final : public RHI::IMessageCallback
{
public:
	static DefaultMessageCallback& GetInstance();
	void message(RHI::MessageSeverity severity, const char* messageText) override;
};

} // namespace Vorna
