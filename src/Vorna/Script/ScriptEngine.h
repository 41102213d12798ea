#pragma once

namespace Vorna {

// The script engine as far as the application's start-up and shut-down need it. The .NET host
// comes with the script host subsystem; until then there is no runtime to start or stop.
class ScriptEngine
{
public:
	// Starts the .NET host once. Start-up thread.
	static void InitializeHost() {}
	// Clears the type cache and shuts the .NET host down. Main thread.
	static void ShutdownHost() {}
};

} // namespace Vorna
