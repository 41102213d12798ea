#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <string>

namespace Vorna {

class MeshCookingFactory;
class PhysicsCaptureManager;
class PhysicsScene;
class Scene;

// Physics back end of a project, as project files store it: 0 is the one back end there is (Bullet
// on this platform); the settings page also offers PhysX, which has none.
enum class PhysicsAPIType : int32_t
{
	Bullet = 0,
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
	// The physics world of a scene that starts to run; null when the back end cannot make one.
	virtual Ref<PhysicsScene> CreateScene(const Ref<Scene>& scene) const;
	// The capture files of the back end, listed at Init; null before Init and for back ends without captures.
	virtual Ref<PhysicsCaptureManager> GetCaptureManager();
	// The back end's mesh collider cooking; null when it cooks none.
	virtual MeshCookingFactory* GetMeshCookingFactory() { return nullptr; }
	// The last problem the back end's library reported; empty when none.
	virtual const std::string& GetLastErrorMessage() const
	{
		static const std::string s_None;
		return s_None;
	}

	// The back end the next PhysicsSystem::Init creates. Main thread.
	static PhysicsAPIType Current() { return s_CurrentPhysicsAPI; }
	static void SetCurrent(PhysicsAPIType type) { s_CurrentPhysicsAPI = type; }

private:
	static inline PhysicsAPIType s_CurrentPhysicsAPI = PhysicsAPIType::Bullet;
};

} // namespace Vorna
