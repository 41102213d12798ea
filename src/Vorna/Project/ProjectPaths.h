#pragma once

#include <filesystem>

namespace Vorna {

// Where the editor may open a project from.
class ProjectPaths
{
public:
	// The project file to open for `projectFile`: a project inside the engine's install tree is
	// opened from a writable copy of its folder below the storage folder's "PindoEditor" folder,
	// made (through a ".tmp" sibling and a rename) the first time it is asked for and kept after;
	// any other project where it is. Empty (logged) when a needed copy could not be made. Main thread.
	static std::filesystem::path EnsureWritableIfBundled(const std::filesystem::path& projectFile);
};

} // namespace Vorna
