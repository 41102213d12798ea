#pragma once

#include <string>

namespace Vorna {

// Whether `path` (relative to the project directory, or absolute) names a place inside the active
// project's directory once symbolic links and ".." are resolved. False for an empty path, with no
// active project, or when the path cannot be resolved. Main thread (reads the active project).
bool IsPathInsideActiveProject(const std::string& path);

} // namespace Vorna
