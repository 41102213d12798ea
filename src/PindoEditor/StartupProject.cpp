#include "PindoEditor/StartupProject.h"

#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Project/ProjectPaths.h"
#include "Vorna/Utilities/FileSystem.h"

namespace Vorna {

std::filesystem::path GetSampleProjectFile(const std::filesystem::path& engineRoot)
{
	return engineRoot / "DemoArena" / "DemoArena.vproj";
}

std::string EnsureWritableExampleProject(const std::filesystem::path& engineRoot)
{
	const std::filesystem::path sampleProject = GetSampleProjectFile(engineRoot);
	if (!FileSystem::Exists(sampleProject))
		return {};
	return ProjectPaths::EnsureWritableIfBundled(sampleProject).string();
}

std::string ChooseStartupProject(const std::string& commandLinePath, const UserPreferences& preferences, const std::filesystem::path& engineRoot)
{
	if (!commandLinePath.empty())
		return commandLinePath;
	if (!preferences.RecentProjects.empty() && FileSystem::Exists(preferences.RecentProjects.front().FilePath))
		return preferences.RecentProjects.front().FilePath;
	return EnsureWritableExampleProject(engineRoot);
}

} // namespace Vorna
