#include "Vorna/Physics/Bullet/BulletAPI.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Physics/Bullet/BulletCaptureManager.h"
#include "Vorna/Physics/Bullet/BulletScene.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

namespace {
bool s_Initialized = false; // main thread only
} // namespace

void BulletAPI::Init()
{
	VN_CORE_VERIFY(!s_Initialized, "Can't initialize Bullet multiple times!");
	s_Initialized = true;
	m_LastErrorMessage.clear();
	m_CookingFactory->Init();
	m_CaptureManager = Ref<BulletCaptureManager>::Create();
}

void BulletAPI::Shutdown()
{
	m_CookingFactory->Shutdown();
	m_CaptureManager = nullptr;
	s_Initialized = false;
}

Ref<PhysicsScene> BulletAPI::CreateScene(const Ref<Scene>& scene) const
{
	return Ref<BulletScene>::Create(scene);
}

} // namespace Vorna
