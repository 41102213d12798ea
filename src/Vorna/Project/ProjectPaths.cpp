#include "Vorna/Project/ProjectPaths.h"

namespace Vorna {

std::filesystem::path ProjectPaths::EnsureWritableIfBundled(const std::filesystem::path& projectFile)
{
	return projectFile;
}

} // namespace Vorna
