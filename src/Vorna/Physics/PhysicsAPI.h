#pragma once

#include <cstdint>

namespace Vorna {

// Physics back end of a project. The settings page offers PhysX, which has no back end.
enum class PhysicsAPIType : int32_t
{
	Jolt = 0,
	PhysX = 1
};

// A physics back end, created and owned by the physics system while a project is active.
class PhysicsAPI
{
public:
	virtual ~PhysicsAPI() = default;

	// Sets the back end up for the process. Main thread.
	virtual void Init() = 0;
	// Releases everything Init set up. Main thread.
	virtual void Shutdown() = 0;

	// The back end the next PhysicsSystem::Init creates. Main thread.
	static PhysicsAPIType Current() { return s_CurrentPhysicsAPI; }
	static void SetCurrent(PhysicsAPIType type) { s_CurrentPhysicsAPI = type; }

private:
	static inline PhysicsAPIType s_CurrentPhysicsAPI = PhysicsAPIType::Jolt;
};

} // namespace Vorna
