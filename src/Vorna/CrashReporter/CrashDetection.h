#pragma once

#include "Vorna/CrashReporter/CrashReportingConfig.h"

namespace Vorna {

// Puts the program under crash supervision: in the process the user started, the program runs
// again as a supervised child and this process becomes its supervisor; in the child, or when
// supervision is off or impossible, it returns and start-up goes on in this process.
// Main thread, before anything else of the program (its fatal handlers and script host) starts.
void DetectCrashesIfNeeded(int argc, char** argv, CrashReportingConfig config);

} // namespace Vorna
