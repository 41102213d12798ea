#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// A project in the recent list.
struct RecentProject
{
	std::string Name;
	std::string Version;
	std::string FilePath;   // the project file
	int64_t LastOpened = 0; // seconds since the epoch
};

// A scene in the recent list.
struct RecentScene
{
	std::string Name;
	std::string FilePath;   // the scene file
	int64_t LastOpened = 0; // seconds since the epoch
};

// The user's editor preferences, kept in "UserPreferences.yaml" in the persistent storage folder.
// The recent lists are most recently opened first and keep entries opened in the same second; the
// project list holds one entry per file path, the scene list one per scene name. Main thread; not
// locked.
class UserPreferences : public RefCounted
{
public:
	static constexpr uint32_t MaxRecentProjects = 10;
	static constexpr uint32_t MaxRecentScenes = 10;

	bool ShowWelcomeScreen = true;
	std::string StartupProject;
	std::vector<RecentProject> RecentProjects;
	std::vector<RecentScene> RecentScenes;
	std::string FilePath; // where the record was last read from or written to; not stored

	// Puts the entry first, dropping an older entry of the same path and the oldest entries
	// beyond the limit.
	void AddRecentProject(RecentProject project);
	// As AddRecentProject; an older entry of the same name goes too, whatever folder it is in.
	void AddRecentScene(RecentScene scene);
};

} // namespace Vorna
