#pragma once

#include <functional>
#include <string>

namespace Vorna {

// The script build the editor runs for the agent tools: the editor installs the callback that
// builds and reloads, and the build tool runs it on the main thread.
class ScriptBuildTools
{
public:
	using BuildCallback = std::function<std::string()>;

	// Stores the callback, replacing any earlier one. Any thread.
	static void SetBuildCallback(BuildCallback callback);
	// The stored callback; empty when none was set. Any thread.
	static BuildCallback GetBuildCallback();
};

} // namespace Vorna
