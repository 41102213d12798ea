#pragma once

#include <filesystem>

namespace Vorna {

// What a project's exports and version control leave out.
class ProjectExportFilters
{
public:
	// Writes the default ".gitignore" (build outputs, caches, recordings, autosave copies, IDE
	// files) into the project folder unless a file of that name exists. Failures are silent: a
	// project works without it.
	static void WriteDefaultGitignoreIfMissing(const std::filesystem::path& projectDirectory);
};

} // namespace Vorna
