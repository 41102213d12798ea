#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Project;

// Regenerates the project's generated C# sources (its policy id and descriptor types) in
// <project>/<AssetDirectory>/Scripts/Source/Generated. True on success; false with `message` filled
// otherwise. Until policies write sources of their own there is nothing to generate and it
// succeeds at once.
bool RegenerateProjectGeneratedSources(const Ref<Project>& project, std::string& message);

} // namespace Vorna
