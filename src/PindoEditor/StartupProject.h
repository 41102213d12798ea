#pragma once

#include <filesystem>
#include <string>

namespace Vorna {

class UserPreferences;

// The sample project's file below the engine root: "DemoArena/DemoArena.vproj".
std::filesystem::path GetSampleProjectFile(const std::filesystem::path& engineRoot);

// The sample project as the editor may open it (a writable copy when it lies in the engine's
// install tree); empty when the engine root holds no sample project. Main thread.
std::string EnsureWritableExampleProject(const std::filesystem::path& engineRoot);

// The project the editor opens first: the command line's path, unchanged, even when nothing is
// there; else the most recently opened project of the preferences when something still exists at
// its path (older entries are not tried); else the sample project; else empty. Main thread.
std::string ChooseStartupProject(const std::string& commandLinePath, const UserPreferences& preferences, const std::filesystem::path& engineRoot);

} // namespace Vorna
