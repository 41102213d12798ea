#pragma once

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

private:
	std::string m_LastErrorMessage;
};

} // namespace Vorna
