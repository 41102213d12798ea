#include "Vorna/Physics/Bullet/BulletContactListener.h"

#include "Vorna/Physics/Bullet/BulletBody.h"
#include "Vorna/Physics/Bullet/BulletCharacterController.h"
#include "Vorna/Physics/Bullet/BulletUtils.h"
#include "Vorna/Physics/PhysicsShape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>

namespace Vorna {

using namespace BulletUtils;

namespace {

// The surface at the touched part: the nearest shape up the wrapper chain that keeps a material
// of its own (a leaf primitive, a mesh), else the object's own friction and restitution.
ColliderMaterial SurfaceAt(const btCollisionObjectWrapper* wrapper)
{
	for (const btCollisionObjectWrapper* level = wrapper; level; level = level->m_parent)
	{
		if (const auto* shape = static_cast<const PhysicsShape*>(level->getCollisionShape()->getUserPointer()))
			if (const ColliderMaterial* material = shape->GetMaterial())
				return *material;
	}
	const btCollisionObject* object = wrapper->getCollisionObject();
	return { object->getFriction(), object->getRestitution() };
}

bool CombineSurfaces(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int, const btCollisionObjectWrapper* wrapper1, int, int)
{
	const ColliderMaterial a = SurfaceAt(wrapper0);
	const ColliderMaterial b = SurfaceAt(wrapper1);
	point.m_combinedFriction = a.Friction * b.Friction;
	point.m_combinedRestitution = std::max(a.Restitution, b.Restitution);
	return true;
}

bool IsSensor(const btCollisionObject& object)
{
	return (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

} // namespace

void BulletContactListener::InstallMaterialRule()
{
	gContactAddedCallback = &CombineSurfaces;
}

UUID BulletContactListener::EntityOf(const btCollisionObject& object)
{
	switch (object.getUserIndex2())
	{
		case BodyObject: return static_cast<const BulletBody*>(object.getUserPointer())->GetEntityID();
		case CharacterObject: return static_cast<const BulletCharacterController*>(object.getUserPointer())->GetEntityID();
		default: return 0;
	}
}

void BulletContactListener::Update(btCollisionWorld& world, bool raiseEvents, const EventCallback& onEvent, const ExistsCallback& exists)
{
	std::map<std::pair<uint64_t, uint64_t>, Touch> touching;
	btDispatcher& dispatcher = *world.getDispatcher();
	for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
	{
		const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
		if (manifold.getNumContacts() == 0)
			continue;
		const btCollisionObject& a = *manifold.getBody0();
		const btCollisionObject& b = *manifold.getBody1();
		if (a.getUserIndex2() != BodyObject || b.getUserIndex2() != BodyObject)
			continue;
		const UUID idA = EntityOf(a);
		const UUID idB = EntityOf(b);
		// A compound touching with several parts is one contact of the two entities.
		const std::pair<uint64_t, uint64_t> key = std::minmax(uint64_t(idA), uint64_t(idB)); // copied: minmax returns references
		touching.try_emplace(key, Touch{ idA, idB, IsSensor(a) || IsSensor(b) });
	}

	if (raiseEvents)
	{
		for (const auto& [key, touch] : touching)
		{
			if (!m_Touching.contains(key))
				onEvent(touch.Trigger ? ContactType::TriggerBegin : ContactType::CollisionBegin, touch.A, touch.B);
		}
		for (const auto& [key, touch] : m_Touching)
		{
			if (!touching.contains(key) && exists(touch.A) && exists(touch.B))
				onEvent(touch.Trigger ? ContactType::TriggerEnd : ContactType::CollisionEnd, touch.A, touch.B);
		}
	}
	m_Touching = std::move(touching);
}

} // namespace Vorna
