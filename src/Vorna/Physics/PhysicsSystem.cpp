#include "Vorna/Physics/PhysicsSystem.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"

namespace Vorna {

namespace {
// Main thread only.
std::unique_ptr<PhysicsAPI> s_PhysicsAPI;
PhysicsSystem::BackendFactory s_BackendFactory;
PhysicsSettings s_PhysicsSettings;
} // namespace

void PhysicsSystem::Init()
{
	VN_CORE_VERIFY(!s_PhysicsAPI, "Physics is already initialised");
	if (PhysicsAPI::Current() != PhysicsAPIType::Jolt)
	{
		VN_CORE_ERROR_TAG("Physics", "Unknown PhysicsAPI");
		return;
	}
	if (!s_BackendFactory)
	{
		VN_CORE_WARN_TAG("Physics", "No physics back end is available; scenes run without 3D physics");
		return;
	}
	s_PhysicsAPI = s_BackendFactory();
	if (s_PhysicsAPI)
		s_PhysicsAPI->Init();
}

void PhysicsSystem::Shutdown()
{
	if (!s_PhysicsAPI)
		return;
	s_PhysicsAPI->Shutdown();
	s_PhysicsAPI.reset();
}

PhysicsAPI* PhysicsSystem::GetPhysicsAPI()
{
	return s_PhysicsAPI.get();
}

PhysicsSettings& PhysicsSystem::GetSettings()
{
	return s_PhysicsSettings;
}

void PhysicsSystem::SetBackendFactory(BackendFactory factory)
{
	s_BackendFactory = std::move(factory);
}

} // namespace Vorna
