#include "Vorna/Script/ScriptGlue/StandIn.h"

#include "Vorna/Script/ScriptGlue/BoundaryCall.h"

#include "Vorna/Core/Log.h"

#include <mutex>
#include <set>
#include <string>

namespace Vorna::InternalCalls {

void ReportStandIn(std::string_view callName)
{
	static std::mutex s_ReportedMutex;
	static std::set<std::string, std::less<>> s_Reported; // guarded by s_ReportedMutex
	{
		std::lock_guard lock(s_ReportedMutex);
		if (!s_Reported.emplace(callName).second)
			return;
	}
	VN_CORE_WARN_TAG("Scripting", "{} is not available in this build; it returns its default", callName);
}

void ReportBoundaryException(std::string_view callName, std::string_view what)
{
	VN_CORE_ERROR_TAG("Scripting", "{} threw {}; it returns its default", callName, what);
}

} // namespace Vorna::InternalCalls
