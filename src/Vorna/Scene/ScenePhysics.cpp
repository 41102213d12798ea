// The scene's physics worlds and the component hooks that keep them, the prefab manager, the
// script storage, the audio engine and the collider assets in step with the registry.

#include "Vorna/Scene/Scene.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Audio/AudioSceneSubsystem.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Physics/CharacterController.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/PhysicsBody.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/ContactListener2D.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PhysicsWorldComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

namespace Vorna {

void Box2DWorldComponent::WorldDeleter::operator()(b2World* world) const
{
	delete world;
}

void Box2DWorldComponent::ListenerDeleter::operator()(ContactListener2D* listener) const
{
	delete listener;
}

namespace {

b2BodyType ToBox2DBodyType(RigidBody2DComponent::Type type)
{
	switch (type)
	{
		case RigidBody2DComponent::Type::Dynamic: return b2_dynamicBody;
		case RigidBody2DComponent::Type::Kinematic: return b2_kinematicBody;
		default: return b2_staticBody;
	}
}

b2Body* CreateBody2D(b2World& world, Entity entity, const RigidBody2DComponent& rigidBody)
{
	const TransformComponent& transform = entity.GetComponent<TransformComponent>();
	b2BodyDef definition;
	definition.type = ToBox2DBodyType(rigidBody.BodyType);
	definition.position.Set(transform.Translation.x, transform.Translation.y);
	definition.angle = transform.GetRotationEuler().z;
	return world.CreateBody(&definition);
}

// Replaces the body's mass, keeping its centre and its rotational inertia about the body origin.
// Box2D ignores this for static and kinematic bodies.
void OverrideMass(b2Body& body, float mass)
{
	b2MassData data;
	body.GetMassData(&data);
	data.mass = mass;
	body.SetMassData(&data);
}

void ApplyBodySettings(b2Body& body, Entity entity, const RigidBody2DComponent& rigidBody)
{
	body.SetGravityScale(rigidBody.GravityScale);
	body.SetLinearDamping(rigidBody.LinearDrag);
	body.SetAngularDamping(rigidBody.AngularDrag);
	body.SetBullet(rigidBody.IsBullet);
	body.GetUserData().pointer = uintptr_t(uint64_t(entity.GetUUID()));
}

b2Fixture* AddFixture(b2Body& body, const b2Shape& shape, float density, float friction)
{
	b2FixtureDef definition;
	definition.shape = &shape;
	definition.density = density;
	definition.friction = friction;
	return body.CreateFixture(&definition);
}

// A box of the collider's half size scaled by the entity's x and y scale; `centred` ignores the offset.
void AddBoxFixture(Entity entity, BoxCollider2DComponent& collider, bool centred)
{
	b2Body* body = entity.GetComponent<RigidBody2DComponent>().RuntimeBody;
	VN_CORE_VERIFY(body, "Box collider of entity '{}' has no runtime body", entity.Name());
	const glm::vec3& scale = entity.GetComponent<TransformComponent>().Scale;
	const float halfWidth = collider.Size.x * scale.x;
	const float halfHeight = collider.Size.y * scale.y;
	b2PolygonShape shape;
	if (centred)
		shape.SetAsBox(halfWidth, halfHeight);
	else
		shape.SetAsBox(halfWidth, halfHeight, b2Vec2(collider.Offset.x, collider.Offset.y), 0.0f);
	collider.RuntimeFixture = AddFixture(*body, shape, collider.Density, collider.Friction);
}

// A circle of the collider's radius scaled by the entity's x scale; `centred` ignores the offset.
void AddCircleFixture(Entity entity, CircleCollider2DComponent& collider, bool centred)
{
	b2Body* body = entity.GetComponent<RigidBody2DComponent>().RuntimeBody;
	VN_CORE_VERIFY(body, "Circle collider of entity '{}' has no runtime body", entity.Name());
	b2CircleShape shape;
	shape.m_radius = collider.Radius * entity.GetComponent<TransformComponent>().Scale.x;
	if (!centred)
		shape.m_p.Set(collider.Offset.x, collider.Offset.y);
	collider.RuntimeFixture = AddFixture(*body, shape, collider.Density, collider.Friction);
}

} // namespace

// --- Physics worlds ------------------------------------------------------------------------------

void Scene::CreatePhysicsScene()
{
	Entity sceneEntity = GetSceneEntity();
	VN_CORE_VERIFY(!sceneEntity.HasComponent<PhysicsSceneComponent>(), "The scene already has a physics world");
	Ref<PhysicsScene> world = PhysicsSystem::CreatePhysicsScene(Ref<Scene>(this));
	sceneEntity.AddComponent<PhysicsSceneComponent>(std::move(world));
}

Ref<PhysicsScene> Scene::GetPhysicsScene() const
{
	const PhysicsSceneComponent* component = m_Registry.try_get<PhysicsSceneComponent>(m_SceneEntity);
	return component ? component->PhysicsWorld : nullptr;
}

void Scene::DestroyPhysicsScene()
{
	Entity sceneEntity = GetSceneEntity();
	PhysicsSceneComponent& component = sceneEntity.GetComponent<PhysicsSceneComponent>();
	if (component.PhysicsWorld)
		component.PhysicsWorld->Destroy();
	component.PhysicsWorld = nullptr;
	sceneEntity.RemoveComponent<PhysicsSceneComponent>();
}

void Scene::CreateBox2DWorld()
{
	const float gravity = PhysicsSystem::GetSettings().Gravity.y;
	Box2DWorldComponent& component = GetSceneEntity().AddComponent<Box2DWorldComponent>();
	component.World.reset(new b2World(b2Vec2(0.0f, gravity)));
	component.ContactListener.reset(new ContactListener2D());
	component.World->SetContactListener(component.ContactListener.get());
	b2World& world = *component.World;

	for (ECS::EntityHandle handle : m_Registry.view<RigidBody2DComponent>())
	{
		Entity entity(handle, this);
		RigidBody2DComponent& rigidBody = entity.GetComponent<RigidBody2DComponent>();
		b2Body* body = CreateBody2D(world, entity, rigidBody);
		body->SetFixedRotation(rigidBody.FixedRotation);
		ApplyBodySettings(*body, entity, rigidBody);
		rigidBody.RuntimeBody = body;
	}

	for (ECS::EntityHandle handle : m_Registry.view<BoxCollider2DComponent, RigidBody2DComponent>())
		AddBoxFixture(Entity(handle, this), m_Registry.get<BoxCollider2DComponent>(handle), false);
	for (ECS::EntityHandle handle : m_Registry.view<CircleCollider2DComponent, RigidBody2DComponent>())
		AddCircleFixture(Entity(handle, this), m_Registry.get<CircleCollider2DComponent>(handle), false);

	// The fixtures gave each body a mass from their densities; the component's mass wins.
	for (ECS::EntityHandle handle : m_Registry.view<RigidBody2DComponent>())
	{
		const RigidBody2DComponent& rigidBody = m_Registry.get<RigidBody2DComponent>(handle);
		OverrideMass(*rigidBody.RuntimeBody, rigidBody.Mass);
	}
}

b2World* Scene::GetBox2DWorld()
{
	return GetSceneEntity().GetComponent<Box2DWorldComponent>().World.get();
}

void Scene::DestroyBox2DWorld()
{
	Entity sceneEntity = GetSceneEntity();
	sceneEntity.GetComponent<Box2DWorldComponent>().World.reset();
	sceneEntity.RemoveComponent<Box2DWorldComponent>();
}

// --- Component hooks -----------------------------------------------------------------------------

void Scene::ConnectComponentHooks()
{
	m_Registry.on_construct<MeshColliderComponent>().connect<&Scene::OnMeshColliderComponentConstruct>(this);
	m_Registry.on_construct<MujocoMeshColliderComponent>().connect<&Scene::OnMujocoMeshColliderComponentConstruct>(this);
	m_Registry.on_destroy<ScriptComponent>().connect<&Scene::OnScriptComponentDestroy>(this);
	m_Registry.on_destroy<PrefabComponent>().connect<&Scene::OnPrefabComponentDestroy>(this);
	m_Registry.on_construct<AudioComponent>().connect<&Scene::OnAudioComponentConstruct>(this);
	m_Registry.on_destroy<AudioComponent>().connect<&Scene::OnAudioComponentDestroy>(this);

	// Editor scenes never run, so adding physics components to them must not make bodies.
	if (m_IsEditorScene)
		return;
	m_Registry.on_construct<RigidBody2DComponent>().connect<&Scene::OnRigidBody2DComponentConstruct>(this);
	m_Registry.on_destroy<RigidBody2DComponent>().connect<&Scene::OnRigidBody2DComponentDestroy>(this);
	m_Registry.on_construct<BoxCollider2DComponent>().connect<&Scene::OnBoxCollider2DComponentConstruct>(this);
	m_Registry.on_construct<CircleCollider2DComponent>().connect<&Scene::OnCircleCollider2DComponentConstruct>(this);
	m_Registry.on_construct<RigidBodyComponent>().connect<&Scene::OnRigidBodyComponentConstruct>(this);
	m_Registry.on_destroy<RigidBodyComponent>().connect<&Scene::OnRigidBodyComponentDestroy>(this);
	m_Registry.on_construct<CharacterControllerComponent>().connect<&Scene::OnCharacterControllerComponentConstruct>(this);
	m_Registry.on_destroy<CharacterControllerComponent>().connect<&Scene::OnCharacterControllerComponentDestroy>(this);
}

void Scene::DisconnectComponentHooks()
{
	m_Registry.on_construct<MeshColliderComponent>().disconnect(this);
	m_Registry.on_construct<MujocoMeshColliderComponent>().disconnect(this);
	m_Registry.on_destroy<ScriptComponent>().disconnect(this);
	m_Registry.on_destroy<PrefabComponent>().disconnect(this);
	m_Registry.on_construct<AudioComponent>().disconnect(this);
	m_Registry.on_destroy<AudioComponent>().disconnect(this);
	m_Registry.on_construct<RigidBody2DComponent>().disconnect(this);
	m_Registry.on_destroy<RigidBody2DComponent>().disconnect(this);
	m_Registry.on_construct<BoxCollider2DComponent>().disconnect(this);
	m_Registry.on_construct<CircleCollider2DComponent>().disconnect(this);
	m_Registry.on_construct<RigidBodyComponent>().disconnect(this);
	m_Registry.on_destroy<RigidBodyComponent>().disconnect(this);
	m_Registry.on_construct<CharacterControllerComponent>().disconnect(this);
	m_Registry.on_destroy<CharacterControllerComponent>().disconnect(this);
}

void Scene::OnMeshColliderComponentConstruct(ECS::Registry& registry, ECS::EntityHandle handle)
{
	MeshColliderComponent& collider = registry.get<MeshColliderComponent>(handle);
	if (AssetManager::IsAssetHandleValid(collider.ColliderHandle))
		PhysicsSystem::GetOrCreateColliderAsset(Entity(handle, this), collider);
}

void Scene::OnMujocoMeshColliderComponentConstruct(ECS::Registry& registry, ECS::EntityHandle handle)
{
	MujocoMeshColliderComponent& collider = registry.get<MujocoMeshColliderComponent>(handle);
	const StaticMeshComponent* staticMesh = registry.try_get<StaticMeshComponent>(handle);
	if (!AssetManager::IsAssetHandleValid(collider.StaticMesh) && staticMesh && AssetManager::IsAssetHandleValid(staticMesh->StaticMesh))
		collider.StaticMesh = staticMesh->StaticMesh;
}

void Scene::OnAudioComponentConstruct(ECS::Registry&, ECS::EntityHandle handle)
{
	AudioSceneSubsystem::OnAudioComponentConstruct(Entity(handle, this), *this);
}

void Scene::OnAudioComponentDestroy(ECS::Registry&, ECS::EntityHandle handle)
{
	AudioSceneSubsystem::OnAudioComponentDestruct(Entity(handle, this), *this);
}

void Scene::OnScriptComponentDestroy(ECS::Registry& registry, ECS::EntityHandle handle)
{
	const IDComponent* id = registry.try_get<IDComponent>(handle);
	if (id && m_ScriptStorage.HasEntityStorage(id->ID))
		m_ScriptStorage.ShutdownEntityStorage(registry.get<ScriptComponent>(handle).ScriptID, id->ID);
}

void Scene::OnPrefabComponentDestroy(ECS::Registry& registry, ECS::EntityHandle handle)
{
	const UUID prefab = registry.get<PrefabComponent>(handle).Prefab;
	if (const IDComponent* id = registry.try_get<IDComponent>(handle))
		m_PrefabManager->UnregisterEntity(prefab, id->ID);
}

void Scene::OnRigidBody2DComponentConstruct(ECS::Registry& registry, ECS::EntityHandle handle)
{
	if (!m_IsPlaying)
		return;
	Entity entity(handle, this);
	RigidBody2DComponent& rigidBody = registry.get<RigidBody2DComponent>(handle);
	b2Body* body = CreateBody2D(*GetBox2DWorld(), entity, rigidBody);
	body->SetFixedRotation(rigidBody.FixedRotation);
	// Before any fixture: a collider added later recomputes the mass from its density, as Box2D does.
	OverrideMass(*body, rigidBody.Mass);
	ApplyBodySettings(*body, entity, rigidBody);
	rigidBody.RuntimeBody = body;
}

void Scene::OnRigidBody2DComponentDestroy(ECS::Registry& registry, ECS::EntityHandle handle)
{
	if (!m_IsPlaying)
		return;
	RigidBody2DComponent& rigidBody = registry.get<RigidBody2DComponent>(handle);
	if (rigidBody.RuntimeBody)
		GetBox2DWorld()->DestroyBody(rigidBody.RuntimeBody);
	rigidBody.RuntimeBody = nullptr;
}

void Scene::OnBoxCollider2DComponentConstruct(ECS::Registry& registry, ECS::EntityHandle handle)
{
	if (m_IsPlaying && registry.all_of<RigidBody2DComponent>(handle))
		AddBoxFixture(Entity(handle, this), registry.get<BoxCollider2DComponent>(handle), true);
}

void Scene::OnCircleCollider2DComponentConstruct(ECS::Registry& registry, ECS::EntityHandle handle)
{
	if (m_IsPlaying && registry.all_of<RigidBody2DComponent>(handle))
		AddCircleFixture(Entity(handle, this), registry.get<CircleCollider2DComponent>(handle), true);
}

void Scene::OnRigidBodyComponentConstruct(ECS::Registry&, ECS::EntityHandle handle)
{
	if (!m_IsPlaying)
		return;
	if (Ref<PhysicsScene> world = GetPhysicsScene())
		world->CreateBody(Entity(handle, this), BodyAddType::DontActivate);
}

void Scene::OnRigidBodyComponentDestroy(ECS::Registry&, ECS::EntityHandle handle)
{
	if (!m_IsPlaying)
		return;
	if (Ref<PhysicsScene> world = GetPhysicsScene())
		world->DestroyBody(Entity(handle, this));
}

void Scene::OnCharacterControllerComponentConstruct(ECS::Registry&, ECS::EntityHandle handle)
{
	if (!m_IsPlaying)
		return;
	if (Ref<PhysicsScene> world = GetPhysicsScene())
		world->CreateCharacterController(Entity(handle, this));
}

void Scene::OnCharacterControllerComponentDestroy(ECS::Registry&, ECS::EntityHandle handle)
{
	if (!m_IsPlaying)
		return;
	if (Ref<PhysicsScene> world = GetPhysicsScene())
		world->DestroyCharacterController(Entity(handle, this));
}

} // namespace Vorna
