#pragma once

#include "Vorna/Physics/Bullet/BulletCookingFactory.h"
#include "Vorna/Physics/PhysicsCaptureManager.h"
#include "Vorna/Physics/PhysicsAPI.h"

namespace Vorna {

// The physics back end on Bullet (Debian's single-precision build). Bullet needs no process-wide
// set-up: each world owns its allocators, and it steps on the caller's thread. Main thread.
class BulletAPI : public PhysicsAPI
{
public:
	// A second Init without Shutdown is a broken invariant.
	void Init() override;
	void Shutdown() override;
	Ref<PhysicsScene> CreateScene(const Ref<Scene>& scene) const override;
	const std::string& GetLastErrorMessage() const override { return m_LastErrorMessage; }
	MeshCookingFactory* GetMeshCookingFactory() override { return m_CookingFactory.Raw(); }
	Ref<PhysicsCaptureManager> GetCaptureManager() override { return m_CaptureManager; }

private:
	Ref<BulletCookingFactory> m_CookingFactory = Ref<BulletCookingFactory>::Create();
	Ref<PhysicsCaptureManager> m_CaptureManager;
	std::string m_LastErrorMessage;
};

} // namespace Vorna
