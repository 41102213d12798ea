#pragma once

#include <filesystem>

namespace Vorna {

// Where the editor may open a project from.
class ProjectPaths
{
public:
	// The project file to open for `projectFile`: a project inside the engine's install tree is
	// meant to be opened from a writable copy, any other project where it is. Empty when a needed
	// copy could not be made. Until copies of bundled projects exist, every project is opened
	// where it is. Main thread.
	static std::filesystem::path EnsureWritableIfBundled(const std::filesystem::path& projectFile);
};

} // namespace Vorna
