#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Project;

// Brings the project's generated C# enumerations up to date with its saved scene files: one
// policy-ids enumeration per scene with named policy slots and one commands enumeration per
// descriptor a slot refers to. Scene files are read from disk (what is saved counts, not what is
// open), every scene and descriptor is tried, and each failure is logged as a warning. Files stay
// untouched when their text is unchanged. True when everything was refreshed (also for a project
// without an Assets folder); false with `error` set to "No active project." or to the number of
// failures. Main thread (the script build calls it before compiling).
bool RegenerateProjectGeneratedSources(const Ref<Project>& project, std::string& error);

} // namespace Vorna
