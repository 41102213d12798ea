#include "Vorna/Physics/PhysicsAPI.h"

#include "Vorna/Physics/PhysicsCaptureManager.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

Ref<PhysicsScene> PhysicsAPI::CreateScene(const Ref<Scene>&) const
{
	return nullptr;
}

Ref<PhysicsCaptureManager> PhysicsAPI::GetCaptureManager()
{
	return nullptr;
}

} // namespace Vorna
