#pragma once

#include "Vorna/Core/UUID.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Vorna {

// What the user has selected, per selection context (a scene uses its own UUID as its context):
// an ordered list of selected UUIDs each. Main thread.
class SelectionManager
{
public:
	// Adds the UUID to the end of the context's selection; nothing when it is selected there already.
	static void Select(UUID context, UUID selection);
	// Removes the UUID from every context that lists it.
	static void Deselect(UUID selection);
	// Empties the context's selection.
	static void DeselectAll(UUID context);

	// True when any context lists the UUID.
	static bool IsSelected(UUID selection);
	static size_t GetSelectionCount(UUID context);
	// The context's selection in selection order; a context never used reads as empty.
	static const std::vector<UUID>& GetSelections(UUID context);

private:
	static std::unordered_map<UUID, std::vector<UUID>> s_Contexts;
};

} // namespace Vorna
