#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Vorna {

struct ProjectConfig;

// Writes a project's script solution without premake: "<assembly>.sln" in the project folder and
// an old-style C# project "<assembly>.csproj" in the client folder that xbuild builds into
// "<assembly>.dll" in the script module folder, compiling every .cs file under
// <AssetDirectory>/Scripts/Source (Source/Generated included) against the engine's script core.
class ScriptSolutionWriter
{
public:
	// The assembly a project's scripts build into: its script assembly name, else its name, else
	// its folder's name.
	static std::string GetAssemblyName(const ProjectConfig& config);
	// The script sources of the project, sorted, as absolute paths.
	static std::vector<std::filesystem::path> ListScriptSources(const ProjectConfig& config);
	// Writes both files through temporary siblings. False (logged) when either could not be written.
	static bool Write(const ProjectConfig& config, const std::filesystem::path& engineRoot);
};

} // namespace Vorna
