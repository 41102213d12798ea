#include "Vorna/Physics/Bullet/BulletBody.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Bullet/BulletScene.h"
#include "Vorna/Physics/Bullet/BulletShapes.h"
#include "Vorna/Physics/Bullet/BulletUtils.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Vorna {

using namespace BulletUtils;

namespace {

constexpr float StaticDrag = 0.05f;
constexpr float StaticMaxLinearVelocity = 500.0f;
constexpr float StaticMaxAngularVelocity = 47.12389f; // 0.25 × π × 60
constexpr float DefaultFriction = 0.2f;
constexpr float WakeThreshold = 1.0e-12f;   // squared velocity below which a change leaves a body asleep
constexpr float MinRotationAngle = 1.0e-6f; // rad

// The broad-phase group of a layer is its bit; its mask the layers it collides with, itself
// included when it collides with itself. The world's filter reads the live table on top.
int LayerGroup(uint32_t layerID)
{
	return int(PhysicsLayerManager::GetLayer(layerID).BitValue);
}

int LayerMask(uint32_t layerID)
{
	const PhysicsLayer& layer = PhysicsLayerManager::GetLayer(layerID);
	return int(layer.CollidesWith | (layer.CollidesWithSelf ? layer.BitValue : 0u));
}

// The surface of the body: its chosen shape's, else the first shape that has one.
const ColliderMaterial* FindMaterial(const PhysicsBody::ShapeMap& shapes)
{
	for (const auto& [type, list] : shapes)
		for (const Ref<PhysicsShape>& shape : list)
			if (const ColliderMaterial* material = shape->GetMaterial())
				return material;
	return nullptr;
}

glm::quat NormalisedRotation(const glm::quat& rotation)
{
	const float length = glm::length(rotation);
	return length > 0.0f ? rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

BulletBody::BulletBody(BulletScene& scene, Entity entity)
	: PhysicsBody(entity, entity.GetComponent<RigidBodyComponent>().LockedAxes)
	, m_Scene(scene)
	, m_EntityID(entity.GetUUID())
{
	RigidBodyComponent& component = entity.GetComponent<RigidBodyComponent>();
	if (!PhysicsLayerManager::IsLayerValid(component.LayerID))
	{
		EditorAppLog::Error("Collision layer '{}' for RigidBody '{}' ({}) is invalid! Using Default layer instead.", component.LayerID, entity.Name(), entity.GetUUID());
		component.LayerID = 0;
	}
	switch (component.BodyType)
	{
		case EBodyType::Static: Create(entity, true); break;
		case EBodyType::Dynamic:
		case EBodyType::Kinematic: Create(entity, false); break;
		default: break;
	}
}

BulletBody::~BulletBody()
{
	Release();
}

void BulletBody::Create(Entity entity, bool isStatic)
{
	Scene& scene = *entity.GetScene();
	const TransformComponent world = scene.GetWorldSpaceTransform(entity);
	const RigidBodyComponent& component = entity.GetComponent<RigidBodyComponent>();

	CreateCollisionShapesForEntity(entity, false);
	if (m_Shapes.empty())
		return;

	// A compound when there is one; otherwise the lowest ShapeType, the map's first.
	Ref<PhysicsShape> chosen = m_Shapes.begin()->second.front();
	for (ShapeType compound : { ShapeType::ImmutableCompound, ShapeType::MutableCompound })
	{
		if (auto it = m_Shapes.find(compound); it != m_Shapes.end())
		{
			chosen = it->second.front();
			break;
		}
	}
	btCollisionShape* shape = chosen->GetNativeShape(0);
	if (!shape)
	{
		VN_CORE_INFO_TAG("Physics", "Failed to create {} PhysicsBody, no collision shape provided!", isStatic ? "static" : "dynamic");
		m_Shapes.clear();
		return;
	}

	if (!isStatic && !PhysicsLayerManager::IsLayerValid(component.LayerID))
		EditorAppLog::Warn("Entity '{}' has a RigidBodyComponent with an invalid layer set! Using the Default layer.", entity.Name());

	if (!m_Scene.TryReserveBodySlot())
	{
		VN_CORE_ERROR_TAG("Physics", "Failed to create PhysicsBody! This means we don't have enough space to store more RigidBodies!");
		m_Shapes.clear();
		return;
	}

	const bool isKinematic = component.BodyType == EBodyType::Kinematic;
	const bool isDynamic = component.BodyType == EBodyType::Dynamic;
	m_LayerID = component.LayerID;
	m_AllowTypeChange = component.EnableDynamicTypeChange;
	m_Mass = component.Mass;
	if (isDynamic && !(component.Mass > 0.0f && std::isfinite(component.Mass)))
	{
		// Bullet would take a massless dynamic body for a static one.
		EditorAppLog::Error("RigidBody '{}' ({}) has a mass of {} kg; a dynamic body needs a positive mass. Using 1 kg.", entity.Name(), entity.GetUUID(), component.Mass);
		m_Mass = 1.0f;
	}

	const btTransform start = ToBulletTransform(world.Translation, NormalisedRotation(world.GetRotation()));
	if (isKinematic)
		m_MotionState = std::make_unique<btDefaultMotionState>(start);
	const float mass = isDynamic ? m_Mass : 0.0f;
	btRigidBody::btRigidBodyConstructionInfo info(mass, m_MotionState.get(), shape, isDynamic ? BulletShapeMass::LocalInertia(*shape, mass) : btVector3(0, 0, 0));
	info.m_startWorldTransform = start;
	const ColliderMaterial* material = FindMaterial(m_Shapes);
	info.m_friction = material ? material->Friction : DefaultFriction;
	info.m_restitution = material ? material->Restitution : 0.0f;
	info.m_linearDamping = isStatic ? StaticDrag : component.LinearDrag;
	info.m_angularDamping = isStatic ? StaticDrag : component.AngularDrag;
	m_RigidBody = std::make_unique<btRigidBody>(info);
	btRigidBody& body = *m_RigidBody;
	if (m_MotionState)
		body.setWorldTransform(start); // Bullet took the motion state's pose; keep both the same

	int flags = body.getCollisionFlags();
	if (isKinematic)
		flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
	if (component.IsTrigger)
		flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
	// Contacts of every body combine the two surfaces by our rule (see BulletContactListener).
	flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
	body.setCollisionFlags(flags);
	body.setUserPointer(this);
	body.setUserIndex2(BodyObject);
	body.setUserIndex(int(m_LayerID));

	if (isStatic)
	{
		m_MaxLinearVelocity = StaticMaxLinearVelocity;
		m_MaxAngularVelocity = StaticMaxAngularVelocity;
		return;
	}
	m_MaxLinearVelocity = component.MaxLinearVelocity;
	m_MaxAngularVelocity = component.MaxAngularVelocity;
	if (isDynamic)
	{
		if (component.DisableGravity)
		{
			body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
			body.setGravity(btVector3(0, 0, 0));
		}
		body.setLinearVelocity(ToBulletVector(component.InitialLinearVelocity));
		body.setAngularVelocity(ToBulletVector(component.InitialAngularVelocity));
		body.setLinearFactor(LinearFactor(GetLockedAxes()));
		body.setAngularFactor(AngularFactor(GetLockedAxes()));
	}
	SetCollisionDetectionMode(component.CollisionDetection);
}

btRigidBody& BulletBody::Body() const
{
	VN_CORE_VERIFY(m_RigidBody, "Physics body of entity {} has been released", m_EntityID);
	return *m_RigidBody;
}

void BulletBody::AddToWorld(bool activate)
{
	btDiscreteDynamicsWorld* world = m_Scene.GetWorld();
	if (!world || IsInWorld())
		return;
	world->addRigidBody(m_RigidBody.get(), LayerGroup(m_LayerID), LayerMask(m_LayerID));
	if (activate && !IsStatic())
		m_RigidBody->activate(true);
}

bool BulletBody::IsInWorld() const
{
	return m_RigidBody && m_RigidBody->isInWorld();
}

void BulletBody::Release()
{
	if (!m_RigidBody)
		return;
	if (btDiscreteDynamicsWorld* world = m_Scene.GetWorld(); world && m_RigidBody->isInWorld())
		world->removeRigidBody(m_RigidBody.get());
	m_RigidBody.reset();
	m_MotionState.reset();
	m_Shapes.clear();
	m_Scene.ReleaseBodySlot();
}

void BulletBody::Refilter()
{
	btDiscreteDynamicsWorld* world = m_Scene.GetWorld();
	if (!world || !IsInWorld())
		return;
	world->removeRigidBody(m_RigidBody.get());
	world->addRigidBody(m_RigidBody.get(), LayerGroup(m_LayerID), LayerMask(m_LayerID));
}

void BulletBody::ApplyMassProperties()
{
	btRigidBody& body = Body();
	if (IsDynamic())
		body.setMassProps(m_Mass, BulletShapeMass::LocalInertia(*body.getCollisionShape(), m_Mass));
	else
	{
		// A zero mass makes Bullet flag the body static; a kinematic body must stay kinematic only,
		// or it would refuse what static bodies refuse (mass, drag, sleep) after a SetMass.
		const int flags = body.getCollisionFlags();
		body.setMassProps(0.0f, btVector3(0, 0, 0));
		body.setCollisionFlags(flags);
	}
	body.updateInertiaTensor();
}

void BulletBody::SetMotionType(EBodyType type)
{
	btRigidBody& body = Body();
	btDiscreteDynamicsWorld* world = m_Scene.GetWorld();
	const bool wasInWorld = IsInWorld();
	// Bullet sorts bodies into static and moving ones when they enter the world.
	if (wasInWorld)
		world->removeRigidBody(&body);

	int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
	if (type == EBodyType::Kinematic)
	{
		flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
		if (!m_MotionState)
			m_MotionState = std::make_unique<btDefaultMotionState>(body.getWorldTransform());
		else
			m_MotionState->setWorldTransform(body.getWorldTransform());
		body.setMotionState(m_MotionState.get());
	}
	else if (type != EBodyType::Dynamic)
	{
		flags |= btCollisionObject::CF_STATIC_OBJECT;
	}
	body.setCollisionFlags(flags);
	if (type != EBodyType::Kinematic)
		body.setMotionState(nullptr); // a dynamic body's pose is read from the body itself
	ApplyMassProperties();
	body.setLinearFactor(type == EBodyType::Dynamic ? LinearFactor(GetLockedAxes()) : btVector3(1, 1, 1));
	body.setAngularFactor(type == EBodyType::Dynamic ? AngularFactor(GetLockedAxes()) : btVector3(1, 1, 1));
	if (type != EBodyType::Dynamic)
	{
		body.setLinearVelocity(btVector3(0, 0, 0));
		body.setAngularVelocity(btVector3(0, 0, 0));
	}
	if (wasInWorld)
		world->addRigidBody(&body, LayerGroup(m_LayerID), LayerMask(m_LayerID));
	if (type == EBodyType::Static)
		body.setActivationState(ISLAND_SLEEPING);
	else
		body.activate(true);
}

void BulletBody::Teleport(const glm::vec3& position, const glm::quat& rotation)
{
	btRigidBody& body = Body();
	const btTransform pose = ToBulletTransform(position, NormalisedRotation(rotation));
	body.setWorldTransform(pose);
	body.setInterpolationWorldTransform(pose);
	if (m_MotionState)
		m_MotionState->setWorldTransform(pose);
	if (btDiscreteDynamicsWorld* world = m_Scene.GetWorld(); world && IsInWorld())
		world->updateSingleAabb(&body);
	if (!IsStatic())
		body.activate(true);
}

void BulletBody::ClampVelocities()
{
	btRigidBody& body = Body();
	body.setLinearVelocity(ClampLength(body.getLinearVelocity(), m_MaxLinearVelocity));
	body.setAngularVelocity(ClampLength(body.getAngularVelocity(), m_MaxAngularVelocity));
}

void BulletBody::SetCollisionLayer(uint32_t layerID)
{
	m_LayerID = layerID & 0xFFFFu;
	Body().setUserIndex(int(m_LayerID));
	Refilter();
}

bool BulletBody::IsStatic() const
{
	return Body().isStaticObject();
}

bool BulletBody::IsDynamic() const
{
	return !Body().isStaticOrKinematicObject();
}

bool BulletBody::IsKinematic() const
{
	return Body().isKinematicObject();
}

void BulletBody::MoveKinematic(const glm::vec3& targetPosition, const glm::quat& targetRotation, float)
{
	if (!IsKinematic())
	{
		EditorAppLog::Error("Cannot call MoveKinematic() on a non-kinematic body!");
		return;
	}
	// Bullet reads a kinematic body's pose from its motion state at the step and derives its velocity.
	m_MotionState->setWorldTransform(ToBulletTransform(targetPosition, NormalisedRotation(targetRotation)));
}

void BulletBody::Rotate(const glm::vec3& rotationVector)
{
	if (!IsKinematic())
	{
		EditorAppLog::Error("Cannot call Rotate() on a non-kinematic body!");
		return;
	}
	const float angle = glm::length(rotationVector);
	if (angle <= MinRotationAngle)
		return;
	btRigidBody& body = Body();
	btTransform pose = body.getWorldTransform();
	const btQuaternion turn(ToBulletVector(rotationVector / angle), angle);
	pose.setRotation((turn * pose.getRotation()).normalized());
	body.setWorldTransform(pose);
	m_MotionState->setWorldTransform(pose);
}

bool BulletBody::GetGravityEnabled() const
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot get gravity on a non-dynamic body!");
		return false;
	}
	return (Body().getFlags() & BT_DISABLE_WORLD_GRAVITY) == 0;
}

void BulletBody::SetGravityEnabled(bool enabled)
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot set gravity on a non-dynamic body!");
		return;
	}
	btRigidBody& body = Body();
	if (enabled)
	{
		body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
		body.setGravity(ToBulletVector(m_Scene.GetGravity()));
	}
	else
	{
		body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
		body.setGravity(btVector3(0, 0, 0));
	}
}

void BulletBody::ChangeLinearVelocity(const btVector3& delta)
{
	btRigidBody& body = Body();
	body.setLinearVelocity(ClampLength((body.getLinearVelocity() + delta) * body.getLinearFactor(), m_MaxLinearVelocity));
}

void BulletBody::WakeIfAsleep()
{
	btRigidBody& body = Body();
	if (body.isInWorld() && !body.isActive())
		body.activate(true);
}

void BulletBody::AddForce(const glm::vec3& force, EForceMode mode, bool)
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot apply force to a non-dynamic body!");
		return;
	}
	btRigidBody& body = Body();
	const btVector3 f = ToBulletVector(force);
	switch (mode)
	{
		case EForceMode::Force: body.applyCentralForce(f); break;
		case EForceMode::Impulse: ChangeLinearVelocity(f * body.getInvMass()); break;
		case EForceMode::VelocityChange:
			ChangeLinearVelocity(f);
			// A change that leaves the body at rest does not wake it.
			if (body.getLinearVelocity().length2() <= WakeThreshold)
				return;
			break;
		case EForceMode::Acceleration: body.applyCentralForce(f * m_Mass); break;
		default: return;
	}
	WakeIfAsleep();
}

void BulletBody::AddForce(const glm::vec3& force, const glm::vec3& position, EForceMode mode, bool wake)
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot apply force to a non-dynamic body!");
		return;
	}
	btRigidBody& body = Body();
	const btVector3 f = ToBulletVector(force);
	const btVector3 arm = ToBulletVector(position) - body.getCenterOfMassPosition();
	switch (mode)
	{
		case EForceMode::Force: body.applyForce(f, arm); break;
		case EForceMode::Impulse:
		{
			ChangeLinearVelocity(f * body.getInvMass());
			const btVector3 spin = body.getInvInertiaTensorWorld() * arm.cross(f);
			body.setAngularVelocity(ClampLength((body.getAngularVelocity() + spin) * body.getAngularFactor(), m_MaxAngularVelocity));
			break;
		}
		case EForceMode::VelocityChange: AddForce(force, mode, wake); return;
		case EForceMode::Acceleration: body.applyForce(f * m_Mass, arm); break;
		default: return;
	}
	WakeIfAsleep();
}

void BulletBody::AddTorque(const glm::vec3& torque, bool)
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot apply torque to a non-dynamic body!");
		return;
	}
	Body().applyTorque(ToBulletVector(torque));
	WakeIfAsleep();
}

void BulletBody::AddRadialImpulse(const glm::vec3& origin, float radius, float strength, EFalloffMode falloff, bool velocityChange)
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot apply radial impulse to a non-dynamic body!");
		return;
	}
	btRigidBody& body = Body();
	const btVector3 away = body.getCenterOfMassPosition() - ToBulletVector(origin);
	const float distance = away.length();
	// At the origin itself there is no direction to push in.
	if (distance > radius || distance == 0.0f)
		return;
	const float scaled = falloff == EFalloffMode::Linear ? strength * (1.0f - distance / radius) : strength;
	const btVector3 impulse = away / distance * scaled;
	if (velocityChange)
	{
		const btVector3 unlocked = body.getLinearVelocity() + impulse;
		ChangeLinearVelocity(impulse);
		if (unlocked.length2() <= WakeThreshold)
			return;
	}
	else
	{
		ChangeLinearVelocity(impulse * body.getInvMass());
	}
	WakeIfAsleep();
}

void BulletBody::ChangeTriggerState(bool isTrigger)
{
	btRigidBody& body = Body();
	if (isTrigger)
		body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
	else
		body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

bool BulletBody::IsTrigger() const
{
	return (Body().getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

float BulletBody::GetMass() const
{
	if (IsStatic())
	{
		EditorAppLog::Error("Static body does not have mass!");
		return 0.0f;
	}
	return m_Mass;
}

void BulletBody::SetMass(float mass)
{
	if (IsStatic())
	{
		EditorAppLog::Error("Cannot set mass on a static body!");
		return;
	}
	if (!(mass > 0.0f && std::isfinite(mass)))
	{
		EditorAppLog::Error("Cannot set a mass of {} kg: a body's mass must be positive.", mass);
		return;
	}
	m_Mass = mass;
	ApplyMassProperties();
}

void BulletBody::SetLinearDrag(float drag)
{
	if (IsStatic())
	{
		EditorAppLog::Error("Cannot set linear drag on a static body!");
		return;
	}
	Body().setDamping(drag, Body().getAngularDamping());
}

void BulletBody::SetAngularDrag(float drag)
{
	if (IsStatic())
	{
		EditorAppLog::Error("Cannot set angular drag on a static body!");
		return;
	}
	Body().setDamping(Body().getLinearDamping(), drag);
}

glm::vec3 BulletBody::GetLinearVelocity() const
{
	return IsStatic() ? glm::vec3(0.0f) : FromBulletVector(Body().getLinearVelocity());
}

void BulletBody::SetLinearVelocity(const glm::vec3& velocity)
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot set linear velocity on a non-dynamic body!  Move this body via the entity's transform component.");
		return;
	}
	btRigidBody& body = Body();
	body.setLinearVelocity(ToBulletVector(velocity));
	if (velocity != glm::vec3(0.0f))
		WakeIfAsleep();
}

glm::vec3 BulletBody::GetAngularVelocity() const
{
	return IsStatic() ? glm::vec3(0.0f) : FromBulletVector(Body().getAngularVelocity());
}

void BulletBody::SetAngularVelocity(const glm::vec3& velocity)
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot set angular velocity on a non-dynamic body!  Rotate this body via the entity's transform component.");
		return;
	}
	btRigidBody& body = Body();
	body.setAngularVelocity(ClampLength(ToBulletVector(velocity) * body.getAngularFactor(), m_MaxAngularVelocity));
	if (glm::dot(velocity, velocity) > WakeThreshold)
		WakeIfAsleep();
}

float BulletBody::GetMaxLinearVelocity() const
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot get max linear velocity on a non-dynamic body!");
		return 0.0f;
	}
	return m_MaxLinearVelocity;
}

void BulletBody::SetMaxLinearVelocity(float maxVelocity)
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot set max linear velocity on a non-dynamic body!");
		return;
	}
	m_MaxLinearVelocity = maxVelocity;
}

float BulletBody::GetMaxAngularVelocity() const
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot get max angular velocity on a non-dynamic body!");
		return 0.0f;
	}
	return m_MaxAngularVelocity;
}

void BulletBody::SetMaxAngularVelocity(float maxVelocity)
{
	if (!IsDynamic())
	{
		EditorAppLog::Error("Cannot set max angular velocity on a non-dynamic body!");
		return;
	}
	m_MaxAngularVelocity = maxVelocity;
}

bool BulletBody::IsSleeping() const
{
	return !IsStatic() && !Body().isActive();
}

void BulletBody::SetSleepState(bool sleep)
{
	if (!m_RigidBody)
		return;
	if (IsStatic())
	{
		EditorAppLog::Error("Cannot change sleep state of a static body!");
		return;
	}
	btRigidBody& body = Body();
	if (sleep)
	{
		body.setLinearVelocity(btVector3(0, 0, 0));
		body.setAngularVelocity(btVector3(0, 0, 0));
		body.setActivationState(ISLAND_SLEEPING);
	}
	else if (body.isInWorld())
	{
		body.activate(true);
	}
}

void BulletBody::SetCollisionDetectionMode(ECollisionDetectionType type)
{
	btRigidBody& body = Body();
	if (type != ECollisionDetectionType::Continuous)
	{
		body.setCcdMotionThreshold(0.0f);
		body.setCcdSweptSphereRadius(0.0f);
		return;
	}
	// Sweep a sphere well inside the body once it moves more than half its smallest size per step.
	btVector3 min, max;
	body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
	const btVector3 size = max - min;
	const float smallest = std::min({ size.x(), size.y(), size.z() });
	body.setCcdMotionThreshold(0.5f * smallest);
	body.setCcdSweptSphereRadius(0.2f * smallest);
}

glm::vec3 BulletBody::GetTranslation() const
{
	return FromBulletVector(Body().getWorldTransform().getOrigin());
}

glm::quat BulletBody::GetRotation() const
{
	return FromBulletQuat(Body().getWorldTransform().getRotation());
}

void BulletBody::SetTranslation(const glm::vec3& translation)
{
	if (!IsStatic())
	{
		EditorAppLog::Error("Cannot set translation on a non-static body!");
		return;
	}
	btRigidBody& body = Body();
	body.getWorldTransform().setOrigin(ToBulletVector(translation));
	if (btDiscreteDynamicsWorld* world = m_Scene.GetWorld(); world && IsInWorld())
		world->updateSingleAabb(&body);
	m_Scene.MarkForSynchronization(Ref<PhysicsBody>(this));
}

void BulletBody::SetRotation(const glm::quat& rotation)
{
	if (!IsStatic())
	{
		EditorAppLog::Error("Cannot set rotation on a non-static body!");
		return;
	}
	btRigidBody& body = Body();
	body.getWorldTransform().setRotation(ToBulletQuat(NormalisedRotation(rotation)));
	if (btDiscreteDynamicsWorld* world = m_Scene.GetWorld(); world && IsInWorld())
		world->updateSingleAabb(&body);
	m_Scene.MarkForSynchronization(Ref<PhysicsBody>(this));
}

void BulletBody::OnAxisLockUpdated(bool)
{
	btRigidBody& body = Body();
	if (!IsDynamic())
		return;
	// Bullet applies the factors to velocities: a locked axis keeps the coordinate it has now.
	body.setLinearFactor(LinearFactor(GetLockedAxes()));
	body.setAngularFactor(AngularFactor(GetLockedAxes()));
	body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
	body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
}

} // namespace Vorna
