#include "AgentBridge/Tools/ProjectPathConfinement.h"

#include "Vorna/Project/Project.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Vorna {

namespace {

// The resolved form compared element by element: symbolic links followed as far as the path
// exists, "." and ".." folded, and no empty last element from a trailing separator.
bool Resolve(const fs::path& path, fs::path& resolved)
{
	std::error_code error;
	resolved = fs::weakly_canonical(path, error).lexically_normal();
	if (error)
		return false;
	if (!resolved.has_filename() && resolved.has_relative_path())
		resolved = resolved.parent_path();
	return true;
}

} // namespace

bool IsPathInsideActiveProject(const std::string& path)
{
	if (path.empty())
		return false;
	const Ref<Project> project = Project::GetActive();
	if (!project)
		return false;

	fs::path root;
	if (!Resolve(project->GetConfig().ProjectDirectory, root) || root.empty())
		return false;
	const fs::path given(path);
	fs::path candidate;
	if (!Resolve(given.has_root_directory() ? given : root / given, candidate))
		return false;

	auto candidateElement = candidate.begin();
	for (const fs::path& rootElement : root)
	{
		if (candidateElement == candidate.end() || *candidateElement != rootElement)
			return false;
		++candidateElement;
	}
	return true;
}

} // namespace Vorna
