#pragma once

#include <string>

namespace Vorna {

// The agent tool that writes a C# script source into the active project. Main thread.
class ScriptCreationTools
{
public:
	static std::string CreateScript(const std::string& scriptName, const std::string& namespaceName, const std::string& templateName);
};

} // namespace Vorna
