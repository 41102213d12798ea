#include "Vorna/CrashReporter/CrashDetection.h"

namespace Vorna {

void DetectCrashesIfNeeded(int, char**, CrashReportingConfig)
{
	// No supervisor yet: the program runs unsupervised in the process the user started.
}

} // namespace Vorna
