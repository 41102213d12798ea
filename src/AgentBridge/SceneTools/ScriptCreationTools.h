#pragma once

#include <string>

namespace Vorna {

// The agent tool that writes a C# script source into the active project. Main thread.
class ScriptCreationTools
{
public:
	// Writes "<script source folder>/<scriptName>.cs" with the default class body, or with the
	// agent template `templateName` (a stem under <engine root>/Resources/Templates/AgentScripts)
	// when one is named, registers it as a script asset and regenerates the script solution.
	// `namespaceName` empty takes the project's default namespace. Returns the reply: "SUCCESS: "
	// with the class and path, or "ERROR: " and why. Refusals of the name or namespace touch no
	// file; a failed template leaves the file with its default body.
	static std::string CreateScript(const std::string& scriptName, const std::string& namespaceName, const std::string& templateName);
};

} // namespace Vorna
