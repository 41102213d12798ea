#pragma once

#include "Vorna/Physics/PhysicsAPI.h"
#include "Vorna/Physics/PhysicsSettings.h"

#include <functional>
#include <memory>

namespace Vorna {

// The single entry to 3D physics: owns the back end while a project is active and the physics
// settings of the project. Main thread.
class PhysicsSystem
{
public:
	using BackendFactory = std::function<std::unique_ptr<PhysicsAPI>()>;

	// Creates and initialises the back end chosen by PhysicsAPI::Current(). A choice without a back
	// end logs "Unknown PhysicsAPI" and leaves physics without one, as does Jolt while no factory
	// is registered (with a warning). Calling it again before Shutdown is a broken invariant.
	static void Init();
	// Shuts the back end down and deletes it; does nothing when there is none.
	static void Shutdown();

	// The running back end; null before Init, after Shutdown and when none could be created.
	static PhysicsAPI* GetPhysicsAPI();
	// The settings every new physics world is made with; the project file fills them.
	static PhysicsSettings& GetSettings();

	// Registers how the Jolt back end is made; an empty factory removes it. Main thread, while
	// physics is not initialised.
	static void SetBackendFactory(BackendFactory factory);
};

} // namespace Vorna
