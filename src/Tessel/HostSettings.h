#pragma once

#include "Tessel/MessageLevel.h"

#include <string>

namespace Tessel {

struct HostSettings
{
	// The folder that holds Tessel.Managed.dll.
	std::string ManagedDirectory;
	// Mono's library folder (the one holding "mono/4.5/mscorlib.dll"); empty for the installed runtime's.
	std::string RuntimeLibraryDirectory;
	// Receives host and managed log messages; empty for DefaultMessageCallback. Any thread.
	MessageCallbackFn MessageCallback;
	MessageLevel MessageFilter = MessageLevel::All;
	// Receives the text of every managed exception; empty to send it to MessageCallback. Any thread.
	ExceptionCallbackFn ExceptionCallback;
};

} // namespace Tessel
