#include "Vorna/Physics/PhysicsScene.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Vorna {

namespace {

// The store's room per step before it grows; growing is rare and warned about once per world.
constexpr size_t ContactEventCapacity = 10000;
constexpr float KinematicTolerance = 0.00001f;

const char* ContactMethod(ContactType type)
{
	switch (type)
	{
		case ContactType::CollisionBegin: return "OnCollisionBeginInternal";
		case ContactType::CollisionEnd: return "OnCollisionEndInternal";
		case ContactType::TriggerBegin: return "OnTriggerBeginInternal";
		case ContactType::TriggerEnd: return "OnTriggerEndInternal";
		default: return nullptr;
	}
}

void CallScriptContactCallback(const char* method, Entity entity, Entity other)
{
	VN_CORE_VERIFY(entity.IsValid(), "Contact callback for an invalid entity");
	const ScriptComponent* script = entity.TryGetComponent<ScriptComponent>();
	if (!script || !script->ManagedInstance || !ScriptEngine::IsValidScript(entity.Domain(), script->ScriptID))
		return;
	ScriptEngine::GetInstance().InvokeMethod(script->ManagedInstance, method, ScriptArgument(uint64_t(other.GetUUID())));
}

// A body counts as unmoved when its pose matches the entity's; q and −q are the same rotation.
bool IsUnmoved(const PhysicsBody& body, const TransformComponent& world)
{
	const glm::vec3 delta = glm::abs(body.GetTranslation() - world.Translation);
	if (delta.x >= KinematicTolerance || delta.y >= KinematicTolerance || delta.z >= KinematicTolerance)
		return false;
	return std::abs(std::abs(glm::dot(body.GetRotation(), world.GetRotation())) - 1.0f) < KinematicTolerance;
}

} // namespace

PhysicsScene::PhysicsScene() = default;

PhysicsScene::~PhysicsScene() = default;

PhysicsScene::PhysicsScene(const Ref<Scene>& scene)
	: m_EntityScene(scene)
{
	m_ContactEvents.reserve(ContactEventCapacity);
}

Ref<PhysicsBody> PhysicsScene::GetBodyByEntityID(UUID entityID) const
{
	auto it = m_RigidBodies.find(entityID);
	return it == m_RigidBodies.end() ? nullptr : it->second;
}

Ref<CharacterController> PhysicsScene::GetCharacterControllerByEntityID(UUID entityID) const
{
	auto it = m_CharacterControllers.find(entityID);
	return it == m_CharacterControllers.end() ? nullptr : it->second;
}

void PhysicsScene::MarkForSynchronization(const Ref<PhysicsBody>& body)
{
	m_BodiesScheduledForSync.emplace_back(body);
}

void PhysicsScene::OnContactEvent(ContactType type, UUID entityA, UUID entityB)
{
	// Overwriting the step's earlier events would lose ends that scripts wait for; grow instead.
	if (m_ContactEvents.size() == m_ContactEvents.capacity() && !m_WarnedContactStoreFull)
	{
		m_WarnedContactStoreFull = true;
		VN_CORE_WARN_TAG("Physics", "More than {} contact events in one step: the event store grows", m_ContactEvents.size());
	}
	m_ContactEvents.push_back({ type, entityA, entityB });
}

void PhysicsScene::CreateRigidBodies()
{
	Scene& scene = *m_EntityScene;

	// Mesh colliders of default complexity are bodies of their own compound. Components are
	// added after each walk: adding while walking the registry would disturb the walk.
	std::vector<Entity> meshes;
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<MeshColliderComponent>())
		meshes.emplace_back(handle, &scene);
	for (Entity entity : meshes)
	{
		if (entity.GetComponent<MeshColliderComponent>().CollisionComplexity != ECollisionComplexity::Default || entity.HasComponent<CompoundColliderComponent>())
			continue;
		CompoundColliderComponent compound;
		compound.IncludeStaticChildColliders = false;
		compound.IsImmutable = true;
		compound.CompoundedColliderEntities = { entity.GetUUID() };
		entity.AddComponent<CompoundColliderComponent>(std::move(compound));
	}

	std::unordered_set<UUID> members;
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<CompoundColliderComponent>())
		for (UUID member : scene.GetRegistry().get<CompoundColliderComponent>(handle).CompoundedColliderEntities)
			members.insert(member);
	// A member's colliders belong to another entity's compound body unless it has a compound of its own.
	auto belongsToCompound = [&](Entity entity) {
		return members.contains(entity.GetUUID()) && !entity.HasComponent<CompoundColliderComponent>();
	};

	std::vector<Entity> implicitStatics;
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<IDComponent>())
	{
		Entity entity(handle, &scene);
		if (entity.HasAnyComponent<RigidBodyComponent, CharacterControllerComponent>())
			continue;
		if (!entity.HasAnyComponent<BoxColliderComponent, SphereColliderComponent, CapsuleColliderComponent, MeshColliderComponent>())
			continue;
		if (!belongsToCompound(entity))
			implicitStatics.push_back(entity);
	}
	for (Entity entity : implicitStatics)
		entity.AddComponent<RigidBodyComponent>();

	std::vector<Entity> bodies;
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<RigidBodyComponent>())
		bodies.emplace_back(handle, &scene);
	for (Entity entity : bodies)
	{
		if (!belongsToCompound(entity))
			CreateBody(entity, BodyAddType::Activate);
	}
}

void PhysicsScene::CreateCharacterControllers()
{
	std::vector<Entity> controllers;
	for (ECS::EntityHandle handle : m_EntityScene->GetAllEntitiesWith<CharacterControllerComponent>())
		controllers.emplace_back(handle, m_EntityScene.Raw());
	for (Entity entity : controllers)
		CreateCharacterController(entity);
}

void PhysicsScene::SynchronizePendingBodyTransforms()
{
	// Taken first: a synchronisation may queue again.
	std::vector<WeakRef<PhysicsBody>> pending = std::move(m_BodiesScheduledForSync);
	m_BodiesScheduledForSync.clear();
	for (const WeakRef<PhysicsBody>& body : pending)
	{
		if (body.IsAlive())
			SynchronizeBodyTransform(body);
	}
}

void PhysicsScene::PreSimulate(float seconds)
{
	for (const auto& [entityID, controller] : m_CharacterControllers)
		controller->PreSimulate(seconds);
	SynchronizePendingBodyTransforms();
	MoveKinematicBodies(seconds);
}

void PhysicsScene::MoveKinematicBodies(float seconds)
{
	for (const auto& [entityID, body] : m_RigidBodies)
	{
		if (!body->IsKinematic())
			continue;
		Entity entity = m_EntityScene->TryGetEntityWithUUID(entityID);
		if (!entity)
			continue;
		const TransformComponent world = m_EntityScene->GetWorldSpaceTransform(entity);
		if (IsUnmoved(*body, world))
			continue;
		if (body->IsSleeping())
			body->SetSleepState(false);
		body->MoveKinematic(world.Translation, world.GetRotation(), seconds);
	}
}

void PhysicsScene::PostSimulate()
{
	for (const auto& [entityID, controller] : m_CharacterControllers)
		controller->PostSimulate();
	DispatchContactEvents();
}

void PhysicsScene::DispatchContactEvents()
{
	// Scripts may end the world's scene or add events; the batch is taken out first.
	std::vector<ContactEvent> events;
	events.swap(m_ContactEvents);
	m_ContactEvents.reserve(std::max(events.capacity(), ContactEventCapacity));
	const Ref<Scene> scene = m_EntityScene;
	for (const ContactEvent& event : events)
	{
		const char* method = ContactMethod(event.Type);
		Entity a = scene->TryGetEntityWithUUID(event.EntityA);
		Entity b = scene->TryGetEntityWithUUID(event.EntityB);
		if (!method || !a || !b)
			continue;
		CallScriptContactCallback(method, a, b);
		// The first call may have destroyed either entity.
		if (a.IsValid() && b.IsValid())
			CallScriptContactCallback(method, b, a);
	}
}

bool PhysicsScene::CastRay(const RayCastInfo&, SceneQueryHit& hit)
{
	hit = SceneQueryHit();
	return false;
}

bool PhysicsScene::CastShape(const ShapeCastInfo&, SceneQueryHit&)
{
	return false;
}

uint32_t PhysicsScene::OverlapShape(const ShapeOverlapInfo&, SceneQueryHit** hits)
{
	m_OverlapHits.clear();
	*hits = m_OverlapHits.data();
	return 0;
}

void PhysicsScene::AddRadialImpulse(const glm::vec3& origin, float radius, float strength, EFalloffMode falloff, bool velocityChange)
{
	ShapeOverlapInfo overlap;
	overlap.Origin = origin;
	overlap.Shape.Type = ShapeType::Sphere;
	overlap.Shape.Radius = radius;
	SceneQueryHit* hits = nullptr;
	const uint32_t count = OverlapShape(overlap, &hits);
	// Taken first: the impulses could wake scripts that query again. Each body is pushed once,
	// however many of its parts the sphere touches; it tests its own centre of mass against the radius.
	std::vector<UUID> touched;
	for (uint32_t i = 0; i < count; ++i)
		touched.push_back(hits[i].HitEntity);
	std::unordered_set<UUID> pushed;
	for (UUID id : touched)
	{
		Ref<PhysicsBody> body = GetBodyByEntityID(id);
		if (body && body->IsDynamic() && pushed.insert(id).second)
			body->AddRadialImpulse(origin, radius, strength, falloff, velocityChange);
	}
}

} // namespace Vorna
