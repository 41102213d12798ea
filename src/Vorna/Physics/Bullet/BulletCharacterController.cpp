#include "Vorna/Physics/Bullet/BulletCharacterController.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Bullet/BulletContactListener.h"
#include "Vorna/Physics/Bullet/BulletScene.h"
#include "Vorna/Physics/Bullet/BulletUtils.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Vorna {

using namespace BulletUtils;

namespace {

constexpr float CharacterMass = 100.0f;       // kg, the weight share its shape is made with
constexpr float Skin = 0.002f;                 // m kept between the character and what it meets
constexpr float GroundProbe = 0.05f;           // m below the character that still counts as standing
constexpr float StickToFloorDistance = 0.5f;   // m a walking character follows the floor down
constexpr float ContactTolerance = 0.01f;      // m: surfaces this close count as touching
constexpr float NoSlopeLimitCosine = 0.9999f;  // a limit whose cosine is this or more means none
constexpr float JumpRisingTolerance = 0.1f;    // m/s: a character rising faster does not jump again
constexpr float MinStepForward = 0.02f;        // m a step-up moves forward at least, so slow walkers climb too

const glm::vec3 Up(0.0f, 1.0f, 0.0f);

bool IsSensor(const btCollisionObject& object)
{
	return (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

bool LayersMeet(uint32_t own, const btCollisionObject& other)
{
	return PhysicsLayerManager::CollidesInWorld(own, uint32_t(other.getUserIndex()));
}

// The closest hit of a sweep that faces the motion: surfaces the character only grazes or leaves are not hits.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
	SweepCallback(const btCollisionObject& self, uint32_t layer, const btVector3& from, const btVector3& to)
		: ClosestConvexResultCallback(from, to), m_Self(self), m_Layer(layer), m_Direction((to - from).normalized()) {}

	bool needsCollision(btBroadphaseProxy* proxy) const override
	{
		const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
		return &object != &m_Self && !IsSensor(object) && LayersMeet(m_Layer, object);
	}

	btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
	{
		const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
		if (normal.dot(m_Direction) >= -1.0e-4f)
			return 1.0f;
		return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
	}

private:
	const btCollisionObject& m_Self;
	uint32_t m_Layer;
	btVector3 m_Direction;
};

// Everything touching the character, with the normal pointing from it towards the character.
class TouchCallback : public btCollisionWorld::ContactResultCallback
{
public:
	struct Touch
	{
		const btCollisionObject* Object;
		glm::vec3 Normal;
		float Distance;
	};

	TouchCallback(const btCollisionObject& self, uint32_t layer) : m_Self(self), m_Layer(layer) {}

	bool needsCollision(btBroadphaseProxy* proxy) const override
	{
		const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
		return &object != &m_Self && LayersMeet(m_Layer, object);
	}

	btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int, const btCollisionObjectWrapper* wrapper1, int, int) override
	{
		if (point.getDistance() > ContactTolerance)
			return 0;
		const bool selfFirst = wrapper0->getCollisionObject() == &m_Self;
		const btCollisionObject* other = selfFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject();
		// The manifold normal points from the second object to the first.
		const btVector3 normal = selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
		Touches.push_back({ other, FromBulletVector(normal), point.getDistance() });
		return 0;
	}

	std::vector<Touch> Touches;

private:
	const btCollisionObject& m_Self;
	uint32_t m_Layer;
};

void AddOnce(std::vector<UUID>& list, UUID id)
{
	if (std::find(list.begin(), list.end(), id) == list.end())
		list.push_back(id);
}

bool Contains(const std::vector<UUID>& list, UUID id)
{
	return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

struct BulletCharacterController::Sweep
{
	bool Hit = false;
	float Fraction = 1.0f;
	glm::vec3 Normal{ 0.0f };
};

BulletCharacterController::BulletCharacterController(BulletScene& scene, Entity entity)
	: m_Scene(scene)
	, m_Entity(entity)
	, m_EntityID(entity.GetUUID())
{
	CharacterControllerComponent& component = entity.GetComponent<CharacterControllerComponent>();
	if (!PhysicsLayerManager::IsLayerValid(component.Layer))
	{
		EditorAppLog::Error("Collision layer '{}' for CharacterController '{}' ({}) is invalid! Using Default layer instead.", component.Layer, entity.Name(), entity.GetUUID());
		component.Layer = 0;
	}
	m_CollisionLayer = component.Layer;
	SetSlopeLimit(component.SlopeLimitDeg);
	m_StepOffset = component.StepOffset;
	m_HasGravity = !component.DisableGravity;
	m_ControlMovementInAir = component.ControlMovementInAir;
	m_ControlRotationInAir = component.ControlRotationInAir;

	const TransformComponent world = entity.GetScene()->GetWorldSpaceTransform(entity);
	m_Position = world.Translation;
	m_Rotation = glm::normalize(world.GetRotation());
	m_PreviousRotation = m_Rotation;

	// The sweep shape is the collider's primitive; the engine shape stays for queries to report.
	if (entity.HasComponent<BoxColliderComponent>())
	{
		Ref<BoxShape> box = BoxShape::Create(entity, CharacterMass);
		m_SweepShape = std::make_unique<btBoxShape>(ToBulletVector(box->GetHalfSize()));
		// A thin margin keeps the box's bottom flat up to its edges, so it lands on narrow step tops.
		m_SweepShape->setMargin(std::min(0.005f, 0.25f * std::min({ box->GetHalfSize().x, box->GetHalfSize().y, box->GetHalfSize().z })));
		m_ShapeOffset = entity.GetComponent<BoxColliderComponent>().Offset * world.Scale;
		m_InnerRadius = std::min({ box->GetHalfSize().x, box->GetHalfSize().y, box->GetHalfSize().z });
		m_Shape = box;
	}
	else if (entity.HasComponent<CapsuleColliderComponent>())
	{
		Ref<CapsuleShape> capsule = CapsuleShape::Create(entity, CharacterMass);
		m_SweepShape = std::make_unique<btCapsuleShape>(capsule->GetRadius(), capsule->GetHeight());
		m_ShapeOffset = entity.GetComponent<CapsuleColliderComponent>().Offset * world.Scale;
		m_InnerRadius = capsule->GetRadius();
		m_Shape = capsule;
	}
	else
	{
		Ref<SphereShape> sphere = SphereShape::Create(entity, CharacterMass);
		m_SweepShape = std::make_unique<btSphereShape>(sphere->GetRadius());
		m_ShapeOffset = entity.GetComponent<SphereColliderComponent>().Offset * world.Scale;
		m_InnerRadius = sphere->GetRadius();
		m_Shape = sphere;
	}
	m_SweepShape->setUserPointer(m_Shape.Raw());

	m_Object = std::make_unique<btCollisionObject>();
	m_Object->setCollisionShape(m_SweepShape.get());
	// Kinematic to the solver: bodies bounce off a character, but never push it.
	m_Object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
	m_Object->setActivationState(DISABLE_DEACTIVATION);
	m_Object->setUserPointer(this);
	m_Object->setUserIndex(int(m_CollisionLayer));
	m_Object->setUserIndex2(CharacterObject);
	PlaceObject();
	const PhysicsLayer& layer = PhysicsLayerManager::GetLayer(m_CollisionLayer);
	m_Scene.GetWorld()->addCollisionObject(m_Object.get(), int(layer.BitValue), int(layer.CollidesWith | (layer.CollidesWithSelf ? layer.BitValue : 0u)));
}

BulletCharacterController::~BulletCharacterController()
{
	Release();
}

void BulletCharacterController::Release()
{
	if (!m_Object)
		return;
	if (btDiscreteDynamicsWorld* world = m_Scene.GetWorld())
		world->removeCollisionObject(m_Object.get());
	m_Object.reset();
}

void BulletCharacterController::SetSlopeLimit(float degrees)
{
	m_CosSlopeLimit = std::cos(std::abs(degrees) * 0.017453292f);
}

void BulletCharacterController::SetTranslation(const glm::vec3& translation)
{
	m_Position = translation;
	PlaceObject();
}

void BulletCharacterController::SetRotation(const glm::quat& rotation)
{
	m_Rotation = rotation;
	PlaceObject();
}

void BulletCharacterController::Move(const glm::vec3& displacement)
{
	if (IsGrounded() || m_ControlMovementInAir)
		m_Displacement += displacement;
}

void BulletCharacterController::Rotate(const glm::quat& rotation)
{
	if ((IsGrounded() || m_ControlRotationInAir) && std::abs(rotation.w - 1.0f) > 1.0e-6f)
		m_PendingRotation = m_PendingRotation * rotation;
}

bool BulletCharacterController::IsTooSteep(const glm::vec3& normal) const
{
	return m_CosSlopeLimit < NoSlopeLimitCosine && glm::dot(normal, Up) < m_CosSlopeLimit;
}

void BulletCharacterController::PlaceObject()
{
	if (m_Object)
		m_Object->setWorldTransform(ToBulletTransform(m_Position + m_Rotation * m_ShapeOffset, m_Rotation));
}

void BulletCharacterController::PreSimulate(float seconds)
{
	if (seconds <= 0.0f || !m_Object)
		return;
	const glm::vec3 movementVelocity = m_Displacement / seconds;
	const glm::vec3 vertical(0.0f, m_Velocity.y, 0.0f);
	const glm::vec3 gravity = PhysicsSystem::GetSettings().Gravity;

	// Ground under the character is still: its velocity is zero.
	glm::vec3 base(0.0f);
	m_Jumped = false;
	if (!m_HasGravity)
		base = glm::vec3(0.0f);
	else if (m_GroundState == GroundState::OnGround && !IsTooSteep(m_GroundNormal))
	{
		if (m_JumpPower > 0.0f && m_Velocity.y < JumpRisingTolerance)
		{
			base.y += m_JumpPower;
			m_JumpPower = 0.0f;
			m_Jumped = true;
		}
	}
	else
		base = gravity * seconds + vertical;

	const glm::vec3 requested = m_RequestedLinearVelocity + movementVelocity;
	const glm::vec3 control = IsGrounded() || m_ControlMovementInAir ? requested : m_Velocity - vertical;
	m_LastDeltaTime = seconds;
	m_PreviousRotation = m_Rotation;
	m_Velocity = base + control;

	const glm::dvec3 omega(m_RequestedAngularVelocity);
	if (glm::dot(omega, omega) < 1.0e-6)
	{
		if (std::abs(m_PendingRotation.w - 1.0f) > 1.0e-6f)
			m_Rotation = glm::normalize(m_Rotation * m_PendingRotation);
	}
	else
	{
		const float speed = glm::length(m_RequestedAngularVelocity);
		m_Rotation = glm::normalize(m_Rotation * m_PendingRotation * glm::angleAxis(speed * seconds, m_RequestedAngularVelocity / speed));
	}
	PlaceObject();
}

BulletCharacterController::Sweep BulletCharacterController::Cast(const glm::vec3& motion) const
{
	return CastFrom(m_Position, motion);
}

BulletCharacterController::Sweep BulletCharacterController::CastFrom(const glm::vec3& position, const glm::vec3& motion) const
{
	Sweep sweep;
	if (glm::dot(motion, motion) < 1.0e-12f)
		return sweep;
	const btTransform from = ToBulletTransform(position + m_Rotation * m_ShapeOffset, m_Rotation);
	btTransform to = from;
	to.setOrigin(from.getOrigin() + ToBulletVector(motion));
	SweepCallback callback(*m_Object, m_CollisionLayer, from.getOrigin(), to.getOrigin());
	m_Scene.GetWorld()->convexSweepTest(m_SweepShape.get(), from, to, callback);
	if (callback.hasHit())
	{
		sweep.Hit = true;
		sweep.Fraction = callback.m_closestHitFraction;
		sweep.Normal = glm::normalize(FromBulletVector(callback.m_hitNormalWorld));
	}
	return sweep;
}

void BulletCharacterController::SlideMove(const glm::vec3& motion, bool updateVelocity, int iterations)
{
	glm::vec3 remaining = motion;
	const bool horizontal = motion.y == 0.0f;
	for (int i = 0; i < iterations && glm::dot(remaining, remaining) > 1.0e-12f; ++i)
	{
		const Sweep sweep = Cast(remaining);
		if (!sweep.Hit)
		{
			m_Position += remaining;
			break;
		}
		const float length = glm::length(remaining);
		const float safe = std::max(0.0f, sweep.Fraction - Skin / length);
		m_Position += remaining * safe;
		remaining *= 1.0f - safe;
		// Walking, a surface too steep to stand on is a wall: it never lifts the character.
		glm::vec3 normal = sweep.Normal;
		if (horizontal && (IsTooSteep(normal) || m_CosSlopeLimit >= NoSlopeLimitCosine && normal.y < 0.0f))
		{
			normal.y = 0.0f;
			if (glm::dot(normal, normal) < 1.0e-8f)
				break;
			normal = glm::normalize(normal);
		}
		remaining -= glm::dot(remaining, normal) * normal;
		if (updateVelocity)
			m_Velocity -= std::min(0.0f, glm::dot(m_Velocity, normal)) * normal;
	}
	PlaceObject();
}

bool BulletCharacterController::StepUp(const glm::vec3& horizontal)
{
	const Sweep up = Cast(Up * m_StepOffset);
	const float rise = std::max(0.0f, m_StepOffset * up.Fraction - Skin);
	if (rise <= 0.0f)
		return false;
	m_Position += Up * rise;
	const glm::vec3 before = m_Position;
	const glm::vec3 direction = glm::normalize(horizontal);
	SlideMove(glm::length(horizontal) < MinStepForward ? direction * MinStepForward : horizontal, false, 2);
	const glm::vec3 forward = m_Position - before;
	const Sweep down = Cast(-Up * (rise + GroundProbe));
	if (!down.Hit || down.Normal.y <= 0.0f || glm::length(glm::vec2(forward.x, forward.z)) < 1.0e-4f)
		return false;
	// A rounded character lands on the step's edge, which meets it steeper than it can stand on;
	// what decides is the step's top a little further ahead.
	if (IsTooSteep(down.Normal) && !IsWalkableAhead(direction, rise + GroundProbe))
		return false;
	m_Position -= Up * std::max(0.0f, (rise + GroundProbe) * down.Fraction - Skin);
	PlaceObject();
	return true;
}

bool BulletCharacterController::IsWalkableAhead(const glm::vec3& direction, float depth) const
{
	const Sweep ahead = Cast(direction * m_InnerRadius);
	const glm::vec3 probe = m_Position + direction * std::max(0.0f, m_InnerRadius * ahead.Fraction - Skin);
	const Sweep down = CastFrom(probe, -Up * depth);
	return down.Hit && down.Normal.y > 0.0f && !IsTooSteep(down.Normal);
}

void BulletCharacterController::StickToFloor()
{
	const Sweep down = Cast(-Up * StickToFloorDistance);
	if (down.Hit && !IsTooSteep(down.Normal) && down.Normal.y > 0.0f)
	{
		m_Position -= Up * std::max(0.0f, StickToFloorDistance * down.Fraction - Skin);
		PlaceObject();
	}
}

void BulletCharacterController::Simulate(float seconds)
{
	if (seconds <= 0.0f || !m_Object)
		return;
	const bool wasGrounded = m_GroundState == GroundState::OnGround;
	// A rounded character resting on a step's edge stands on steep ground, yet may walk on up.
	const bool supported = IsGrounded();
	const glm::vec3 motion = m_Velocity * seconds;
	const glm::vec3 horizontal(motion.x, 0.0f, motion.z);

	if (glm::dot(horizontal, horizontal) > 0.0f)
	{
		const glm::vec3 start = m_Position;
		const glm::vec3 startVelocity = m_Velocity;
		SlideMove(horizontal, true);
		const glm::vec3 moved = m_Position - start;
		const bool blocked = glm::length(glm::vec2(moved.x, moved.z)) + 1.0e-4f < glm::length(glm::vec2(horizontal.x, horizontal.z));
		if (blocked && supported && m_StepOffset > 0.0f)
		{
			const glm::vec3 slid = m_Position;
			const glm::vec3 slidVelocity = m_Velocity;
			m_Position = start;
			m_Velocity = startVelocity;
			if (!StepUp(horizontal) || glm::length(glm::vec2(m_Position.x - start.x, m_Position.z - start.z)) <= glm::length(glm::vec2(moved.x, moved.z)))
			{
				m_Position = slid;
				m_Velocity = slidVelocity;
				PlaceObject();
			}
		}
	}
	if (motion.y != 0.0f)
		SlideMove(glm::vec3(0.0f, motion.y, 0.0f), true);
	if (wasGrounded && !m_Jumped && m_Velocity.y <= 0.0f)
		StickToFloor();
	UpdateGroundAndContacts();
}

void BulletCharacterController::UpdateGroundAndContacts()
{
	const Sweep ground = Cast(-Up * GroundProbe);
	if (ground.Hit && ground.Normal.y > 0.0f)
	{
		m_GroundNormal = ground.Normal;
		m_GroundState = IsTooSteep(ground.Normal) ? GroundState::OnSteepGround : GroundState::OnGround;
		// Standing stops a fall; on ground too steep to stand on the character keeps sliding.
		if (m_GroundState == GroundState::OnGround && m_Velocity.y < 0.0f)
			m_Velocity.y = 0.0f;
	}
	else
	{
		m_GroundNormal = Up;
		m_GroundState = GroundState::InAir;
	}

	TouchCallback touches(*m_Object, m_CollisionLayer);
	m_Scene.GetWorld()->contactTest(m_Object.get(), touches);
	// Flags describe this step's contacts only: a step without contact clears them.
	m_CollisionFlags = 0;
	const bool playing = m_Entity.GetScene() && m_Entity.GetScene()->IsPlaying();
	for (const TouchCallback::Touch& touch : touches.Touches)
	{
		const bool sensor = IsSensor(*touch.Object);
		if (!sensor)
		{
			if (touch.Normal.y > 1.0e-4f)
				m_CollisionFlags |= uint8_t(CollisionFlags::Below);
			if (touch.Normal.y < -1.0e-4f)
				m_CollisionFlags |= uint8_t(CollisionFlags::Above);
			if (std::abs(touch.Normal.x) > 1.0e-4f || std::abs(touch.Normal.z) > 1.0e-4f)
				m_CollisionFlags |= uint8_t(CollisionFlags::Sides);
		}
		const UUID other = BulletContactListener::EntityOf(*touch.Object);
		if (!playing || other == UUID(0))
			continue;
		// Each body is announced once per step, however many points it touches with.
		std::vector<UUID>& current = sensor ? m_CurrentTriggers : m_CurrentCollisions;
		const std::vector<UUID>& previous = sensor ? m_PreviousTriggers : m_PreviousCollisions;
		if (Contains(current, other))
			continue;
		if (!Contains(previous, other))
			m_Scene.OnContactEvent(sensor ? ContactType::TriggerBegin : ContactType::CollisionBegin, m_EntityID, other);
		AddOnce(current, other);
	}
}

void BulletCharacterController::PostSimulate()
{
	if (IsGrounded() || m_ControlMovementInAir)
		m_Displacement = glm::vec3(0.0f);
	if (IsGrounded() || m_ControlRotationInAir)
		m_PendingRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

	if (m_LastDeltaTime > 0.0f)
	{
		glm::quat delta = m_Rotation * glm::conjugate(m_PreviousRotation);
		const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
		const glm::vec4 difference(identity.x - delta.x, identity.y - delta.y, identity.z - delta.z, identity.w - delta.w);
		if (glm::dot(difference, difference) <= 1.0e-12f)
			m_AngularVelocity = glm::vec3(0.0f);
		else
		{
			if (delta.w < 0.0f)
				delta = -delta;
			const float angle = delta.w >= 1.0f ? 0.0f : 2.0f * std::acos(delta.w);
			const glm::vec3 axis(delta.x, delta.y, delta.z);
			const float length = glm::length(axis);
			m_AngularVelocity = length > 0.0f ? axis / length * angle / m_LastDeltaTime : glm::vec3(0.0f);
		}
	}

	if (!(m_Entity.GetScene() && m_Entity.GetScene()->IsPlaying()))
		return;
	for (UUID other : m_PreviousTriggers)
		if (!Contains(m_CurrentTriggers, other))
			m_Scene.OnContactEvent(ContactType::TriggerEnd, m_EntityID, other);
	for (UUID other : m_PreviousCollisions)
		if (!Contains(m_CurrentCollisions, other))
			m_Scene.OnContactEvent(ContactType::CollisionEnd, m_EntityID, other);
	std::swap(m_PreviousTriggers, m_CurrentTriggers);
	m_CurrentTriggers.clear();
	std::swap(m_PreviousCollisions, m_CurrentCollisions);
	m_CurrentCollisions.clear();
}

} // namespace Vorna
