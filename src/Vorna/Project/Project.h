#pragma once

#include "Vorna/Core/Ref.h"

namespace Vorna {

// An open project. Only the active-project slot exists so far; the project file, its asset
// manager and its folders come with the asset system.
class Project : public RefCounted
{
public:
	// The active project; empty when none is open. Main thread.
	static Ref<Project> GetActive();
	// Makes the project active; an empty reference leaves no project active. Main thread.
	static void SetActive(const Ref<Project>& project);
};

} // namespace Vorna
