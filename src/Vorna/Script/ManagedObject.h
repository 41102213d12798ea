#pragma once

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Identifier.h"

#include <string_view>

namespace Vorna {

// A live object of the .NET runtime, held by its GC handle. An empty handle means no object.
// Main thread.
class ManagedObject
{
public:
	bool IsValid() const { return m_Handle != nullptr; }
	explicit operator bool() const { return IsValid(); }

	// Calls the named method with one identifier argument. The object must be live (fatal
	// otherwise). The .NET host that runs the call comes with the script host; until it exists no
	// object can be live, so the call has nothing to reach.
	void InvokeMethod(std::string_view methodName, [[maybe_unused]] const Identifier& argument) const
	{
		VN_CORE_VERIFY(IsValid(), "Cannot call {} on a managed object that is not live", methodName);
	}

private:
	void* m_Handle = nullptr; // GC handle of the object
};

} // namespace Vorna
