#include "Vorna/Physics/Bullet/BulletScene.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Bullet/BulletContactListener.h"
#include "Vorna/Physics/Bullet/BulletUtils.h"
#include "Vorna/Physics/PhysicsShape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_set>

namespace Vorna {

using namespace BulletUtils;

namespace {

// A point counts as inside a body when a probe sphere of this radius there penetrates deeper than its radius.
constexpr float InsideProbeRadius = 1.0e-3f;
// Contacts farther apart than this do not count as touching in an overlap.
constexpr float OverlapTolerance = 1.0e-4f;

// Which objects a query sees: no sensors, no excluded entities, and for overlaps no characters.
struct QueryFilter
{
	std::unordered_set<UUID> Excluded;
	bool Characters = true;

	explicit QueryFilter(const std::vector<UUID>& excluded, bool characters = true) : Excluded(excluded.begin(), excluded.end()), Characters(characters) {}

	bool Accepts(const btCollisionObject& object) const
	{
		const int kind = object.getUserIndex2();
		if (kind == UnknownObject || (kind == CharacterObject && !Characters))
			return false;
		if (kind == BodyObject && (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
			return false;
		return Excluded.empty() || !Excluded.contains(BulletContactListener::EntityOf(object));
	}
};

// The engine shape behind an object's collision shape, or null.
Ref<PhysicsShape> ColliderOf(const btCollisionObject& object)
{
	return Ref<PhysicsShape>(static_cast<PhysicsShape*>(object.getCollisionShape()->getUserPointer()));
}

// A query shape as a Bullet shape; null, with an error, for kinds other than box, sphere and capsule.
std::unique_ptr<btConvexShape> MakeQueryShape(const QueryShape& shape, const char* query)
{
	switch (shape.Type)
	{
		case ShapeType::Box: return std::make_unique<btBoxShape>(ToBulletVector(glm::abs(shape.HalfExtent)));
		case ShapeType::Sphere: return std::make_unique<btSphereShape>(std::abs(shape.Radius));
		case ShapeType::Capsule: return std::make_unique<btCapsuleShape>(std::abs(shape.Radius), 2.0f * std::abs(shape.HalfHeight));
		default: break;
	}
	VN_CORE_ERROR_TAG("Physics", "Cannot {} mesh or compound shapes: only boxes, spheres and capsules (shape type {})", query, uint32_t(shape.Type));
	return nullptr;
}

bool IsUsableDirection(const glm::vec3& direction, float maxDistance)
{
	const float length = glm::length(direction);
	return length > 0.0f && std::isfinite(length) && std::isfinite(maxDistance) && maxDistance >= 0.0f;
}

bool Contains(const btVector3& min, const btVector3& max, const btVector3& point)
{
	return min.x() <= point.x() && point.x() <= max.x() && min.y() <= point.y() && point.y() <= max.y() && min.z() <= point.z() && point.z() <= max.z();
}

class RayCallback : public btCollisionWorld::ClosestRayResultCallback
{
public:
	RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter) : ClosestRayResultCallback(from, to), m_Filter(filter) {}
	bool needsCollision(btBroadphaseProxy* proxy) const override
	{
		const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
		if (!m_Filter.Accepts(object))
			return false;
		// The ray's own pass over the broad phase meets every bounding box around its start, which
		// are all the inside test needs: a second pass would cost as much as the ray itself.
		if (Contains(proxy->m_aabbMin, proxy->m_aabbMax, m_rayFromWorld))
			AroundStart.push_back(&object);
		return true;
	}

	// Accepted objects whose bounding box holds the ray's start, in the order the ray met them.
	mutable std::vector<const btCollisionObject*> AroundStart;

private:
	const QueryFilter& m_Filter;
};

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
	SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter) : ClosestConvexResultCallback(from, to), m_Filter(filter) {}
	bool needsCollision(btBroadphaseProxy* proxy) const override
	{
		return m_Filter.Accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
	}

private:
	const QueryFilter& m_Filter;
};

// Every accepted object the probe touches, with its deepest point (on the object) and normal.
class OverlapCallback : public btCollisionWorld::ContactResultCallback
{
public:
	struct Touch
	{
		const btCollisionObject* Object = nullptr;
		btVector3 Point;
		btVector3 Normal; // out of the touched object
		float Distance = 0.0f;
		bool Concave = false; // touched through a triangle of a mesh, which has no inside
	};

	OverlapCallback(const btCollisionObject& probe, const QueryFilter& filter, float maxDistance) : m_Probe(probe), m_Filter(filter), m_MaxDistance(maxDistance) {}

	bool needsCollision(btBroadphaseProxy* proxy) const override
	{
		const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
		return object != &m_Probe && m_Filter.Accepts(*object);
	}

	btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int, const btCollisionObjectWrapper* wrapper1, int, int) override
	{
		if (point.getDistance() > m_MaxDistance)
			return 0;
		const bool probeFirst = wrapper0->getCollisionObject() == &m_Probe;
		const btCollisionObjectWrapper* other = probeFirst ? wrapper1 : wrapper0;
		// The manifold normal points from the second object to the first.
		const btVector3 normal = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
		const btVector3 onOther = probeFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
		const btCollisionObject* object = other->getCollisionObject();
		auto [it, added] = m_Touches.try_emplace(object, Touch{ object, onOther, normal, point.getDistance(), false });
		if (!added && point.getDistance() < it->second.Distance)
			it->second = Touch{ object, onOther, normal, point.getDistance(), false };
		if (other->getCollisionShape()->isConcave() || other->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
			it->second.Concave = true;
		m_Order.push_back(object);
		return 0;
	}

	// In the order first touched, one per object.
	std::vector<Touch> Results() const
	{
		std::vector<Touch> results;
		std::unordered_set<const btCollisionObject*> seen;
		for (const btCollisionObject* object : m_Order)
			if (seen.insert(object).second)
				results.push_back(m_Touches.at(object));
		return results;
	}

private:
	const btCollisionObject& m_Probe;
	const QueryFilter& m_Filter;
	float m_MaxDistance;
	std::map<const btCollisionObject*, Touch> m_Touches;
	std::vector<const btCollisionObject*> m_Order;
};

// Accepted objects whose bounding box holds `point`.
std::vector<const btCollisionObject*> ObjectsAround(btCollisionWorld& world, const btVector3& point, const QueryFilter& filter)
{
	struct Callback : btBroadphaseAabbCallback
	{
		const QueryFilter& Filter;
		std::vector<const btCollisionObject*> Found;
		explicit Callback(const QueryFilter& filter) : Filter(filter) {}
		bool process(const btBroadphaseProxy* proxy) override
		{
			const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
			if (Filter.Accepts(*object))
				Found.push_back(object);
			return true;
		}
	} callback(filter);
	const btVector3 extent(InsideProbeRadius, InsideProbeRadius, InsideProbeRadius);
	world.getBroadphase()->aabbTest(point - extent, point + extent, callback);
	return std::move(callback.Found);
}

// Whether `point` lies inside `object`'s convex part: a probe sphere there penetrates deeper than
// its radius. Triangle meshes have no inside.
bool IsInside(btCollisionWorld& world, const btCollisionObject& object, const btVector3& point, const QueryFilter& filter)
{
	btSphereShape shape(InsideProbeRadius);
	btCollisionObject probe;
	probe.setCollisionShape(&shape);
	probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), point));
	OverlapCallback callback(probe, filter, -InsideProbeRadius);
	world.contactPairTest(&probe, const_cast<btCollisionObject*>(&object), callback);
	const std::vector<OverlapCallback::Touch> touches = callback.Results();
	return !touches.empty() && !touches.front().Concave;
}

std::vector<OverlapCallback::Touch> Touching(btCollisionWorld& world, btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter, float maxDistance)
{
	btCollisionObject probe;
	probe.setCollisionShape(&shape);
	probe.setWorldTransform(pose);
	OverlapCallback callback(probe, filter, maxDistance);
	world.contactTest(&probe, callback);
	return callback.Results();
}

} // namespace

bool BulletScene::CastRay(const RayCastInfo& info, SceneQueryHit& hit)
{
	hit = SceneQueryHit();
	if (!GetWorld() || !IsUsableDirection(info.Direction, info.MaxDistance))
		return false;
	btCollisionWorld& world = *GetWorld();
	const QueryFilter filter(info.ExcludedEntities);
	const glm::vec3 direction = info.Direction / glm::length(info.Direction);

	const btVector3 from = ToBulletVector(info.Origin);
	const btVector3 to = ToBulletVector(info.Origin + direction * info.MaxDistance);
	RayCallback callback(from, to, filter);
	// A ray of no length crosses nothing: only its start can be inside something.
	const bool hasLength = info.MaxDistance > 1.0e-6f;
	if (hasLength)
		world.rayTest(from, to, callback);
	else
		callback.AroundStart = ObjectsAround(world, from, filter);

	// Convex bodies are solid: a ray that starts inside one hits it where it starts. Bullet's ray
	// test only sees surfaces it crosses from outside, so the start is tested on its own.
	for (const btCollisionObject* object : callback.AroundStart)
	{
		if (!IsInside(world, *object, from, filter))
			continue;
		hit.HitEntity = BulletContactListener::EntityOf(*object);
		hit.Position = info.Origin;
		hit.Normal = -direction;
		hit.Distance = 0.0f;
		hit.HitCollider = ColliderOf(*object);
		return true;
	}
	if (!callback.hasHit())
		return false;
	hit.HitEntity = BulletContactListener::EntityOf(*callback.m_collisionObject);
	hit.Position = FromBulletVector(callback.m_hitPointWorld);
	hit.Normal = FromBulletVector(callback.m_hitNormalWorld.normalized());
	hit.Distance = info.MaxDistance * callback.m_closestHitFraction; // the ray's length is MaxDistance
	hit.HitCollider = ColliderOf(*callback.m_collisionObject);
	return true;
}

bool BulletScene::CastShape(const ShapeCastInfo& info, SceneQueryHit& hit)
{
	std::unique_ptr<btConvexShape> shape = MakeQueryShape(info.Shape, "cast");
	if (!shape || !GetWorld() || !IsUsableDirection(info.Direction, info.MaxDistance))
		return false;
	const QueryFilter filter(info.ExcludedEntities);
	const glm::vec3 displacement = glm::normalize(info.Direction) * info.MaxDistance;
	const btTransform from(btQuaternion::getIdentity(), ToBulletVector(info.Origin));
	const btTransform to(btQuaternion::getIdentity(), ToBulletVector(info.Origin + displacement));
	SweepCallback callback(from.getOrigin(), to.getOrigin(), filter);
	GetWorld()->convexSweepTest(shape.get(), from, to, callback);
	if (!callback.hasHit())
		return false;
	hit.HitEntity = BulletContactListener::EntityOf(*callback.m_hitCollisionObject);
	hit.Position = info.Origin + displacement * callback.m_closestHitFraction;
	hit.Normal = FromBulletVector(callback.m_hitNormalWorld.normalized());
	hit.Distance = info.MaxDistance * callback.m_closestHitFraction;
	hit.HitCollider = ColliderOf(*callback.m_hitCollisionObject);
	return true;
}

uint32_t BulletScene::OverlapShape(const ShapeOverlapInfo& info, SceneQueryHit** hits)
{
	m_OverlapHits.clear();
	*hits = m_OverlapHits.data();
	std::unique_ptr<btConvexShape> shape = MakeQueryShape(info.Shape, "overlap");
	if (!shape || !GetWorld())
		return 0;
	const QueryFilter filter(info.ExcludedEntities, false);
	const btTransform pose(btQuaternion::getIdentity(), ToBulletVector(info.Origin));
	for (const OverlapCallback::Touch& touch : Touching(*GetWorld(), *shape, pose, filter, OverlapTolerance))
	{
		SceneQueryHit& hit = m_OverlapHits.emplace_back();
		hit.HitEntity = BulletContactListener::EntityOf(*touch.Object);
		hit.Position = FromBulletVector(touch.Point);
		hit.Normal = FromBulletVector(touch.Normal.normalized());
		hit.Distance = glm::length(hit.Position - info.Origin);
		hit.HitCollider = ColliderOf(*touch.Object);
	}
	*hits = m_OverlapHits.data();
	return uint32_t(m_OverlapHits.size());
}

} // namespace Vorna
