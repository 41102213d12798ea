#include "Vorna/Physics/Bullet/BulletScene.h"

#include "Vorna/Animation/AnimationReorient.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Timestep.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Bullet/BulletBody.h"
#include "Vorna/Physics/Bullet/BulletCharacterController.h"
#include "Vorna/Physics/Bullet/BulletUtils.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

using namespace BulletUtils;

namespace {

// Decides pairs by the live layer table, so layers added or edited while the world runs count,
// and a layer the world has never seen is no index into anything. A body's layer id is its
// collision object's user index.
class LayerFilter : public btOverlapFilterCallback
{
public:
	bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
	{
		const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
		const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
		return PhysicsLayerManager::CollidesInWorld(uint32_t(a->getUserIndex()), uint32_t(b->getUserIndex()));
	}
};

bool AllRotationsLocked(const PhysicsBody& body)
{
	return body.IsAxisLocked(EActorAxis::RotationX) && body.IsAxisLocked(EActorAxis::RotationY) && body.IsAxisLocked(EActorAxis::RotationZ);
}

} // namespace

struct BulletScene::World
{
	btDefaultCollisionConfiguration Configuration;
	btCollisionDispatcher Dispatcher{ &Configuration };
	btDbvtBroadphase Broadphase;
	btSequentialImpulseConstraintSolver Solver;
	btDiscreteDynamicsWorld DynamicsWorld{ &Dispatcher, &Broadphase, &Solver, &Configuration };
	LayerFilter Filter;
};

BulletScene::BulletScene(const Ref<Scene>& scene)
	: PhysicsScene(scene)
	, m_World(std::make_unique<World>())
{
	const PhysicsSettings& settings = PhysicsSystem::GetSettings();
	btDiscreteDynamicsWorld& world = m_World->DynamicsWorld;
	world.getPairCache()->setOverlapFilterCallback(&m_World->Filter);
	world.setGravity(ToBulletVector(settings.Gravity));
	// Bullet's solver runs velocities and its split-impulse position correction in one loop, so
	// it gets both counts. Two cached friction directions keep stacks from creeping sideways.
	btContactSolverInfo& solver = world.getSolverInfo();
	solver.m_numIterations = int(settings.SolverVelocityIterations + settings.SolverPositionIterations);
	solver.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING | SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
	BulletContactListener::InstallMaterialRule();

	CreateRigidBodies();
	CreateCharacterControllers();
}

BulletScene::~BulletScene()
{
	Destroy();
}

btDiscreteDynamicsWorld* BulletScene::GetWorld() const
{
	return m_World ? &m_World->DynamicsWorld : nullptr;
}

void BulletScene::Destroy()
{
	if (!m_World)
		return;
	for (const Ref<BulletBody>& body : m_BulkBodies)
		body->Release();
	m_BulkBodies.clear();
	for (auto& [id, controller] : m_CharacterControllers)
		static_cast<BulletCharacterController&>(*controller).Release();
	m_CharacterControllers.clear();
	// Bodies others still hold keep their objects, without Bullet bodies.
	for (auto& [id, body] : m_RigidBodies)
		static_cast<BulletBody&>(*body).Release();
	m_RigidBodies.clear();
	m_BodiesScheduledForSync.clear();
	m_World.reset();
}

bool BulletScene::TryReserveBodySlot()
{
	if (m_BodySlots >= MaxBodies)
		return false;
	++m_BodySlots;
	return true;
}

void BulletScene::ReleaseBodySlot()
{
	VN_CORE_VERIFY(m_BodySlots > 0, "Physics body released twice");
	--m_BodySlots;
}

glm::vec3 BulletScene::GetGravity() const
{
	return m_World ? FromBulletVector(m_World->DynamicsWorld.getGravity()) : glm::vec3(0.0f);
}

void BulletScene::SetGravity(const glm::vec3& gravity)
{
	if (m_World)
		m_World->DynamicsWorld.setGravity(ToBulletVector(gravity));
}

Ref<PhysicsBody> BulletScene::CreateBody(Entity entity, BodyAddType addType)
{
	VN_CORE_VERIFY(entity.IsValid(), "Physics body for an invalid entity");
	if (!m_World)
		return nullptr;
	if (!entity.HasAnyComponent<CompoundColliderComponent, BoxColliderComponent, SphereColliderComponent, CapsuleColliderComponent, MeshColliderComponent>())
	{
		EditorAppLog::Error("Entity does not have a collider component!");
		return nullptr;
	}
	if (Ref<PhysicsBody> existing = GetBodyByEntityID(entity.GetUUID()))
		return existing;

	Ref<BulletBody> body = Ref<BulletBody>::Create(*this, entity);
	if (!body->HasBody())
		return nullptr;
	if (addType == BodyAddType::Bulk)
		m_BulkBodies.push_back(body);
	else
		body->AddToWorld(addType == BodyAddType::Activate);
	m_RigidBodies[entity.GetUUID()] = body;
	return body;
}

void BulletScene::DestroyBody(Entity entity)
{
	auto it = m_RigidBodies.find(entity.GetUUID());
	if (it == m_RigidBodies.end())
		return;
	Ref<PhysicsBody> body = it->second;
	std::erase_if(m_BulkBodies, [&](const Ref<BulletBody>& queued) { return queued.Raw() == body.Raw(); });
	static_cast<BulletBody&>(*body).Release();
	m_RigidBodies.erase(it);
}

void BulletScene::SetBodyType(Entity entity, EBodyType type)
{
	Ref<PhysicsBody> found = GetBodyByEntityID(entity.GetUUID());
	if (!found)
	{
		EditorAppLog::Error("Entity does not have a body component!");
		return;
	}
	auto& body = static_cast<BulletBody&>(*found);
	if (!body.AllowsTypeChange())
	{
		EditorAppLog::Error("Cannot change the body type of entity '{}': its RigidBodyComponent does not enable dynamic type change!", entity.Name());
		return;
	}
	body.SetMotionType(type);
}

Ref<CharacterController> BulletScene::CreateCharacterController(Entity entity)
{
	VN_CORE_VERIFY(entity.IsValid(), "Character controller for an invalid entity");
	if (!m_World)
		return nullptr;
	if (Ref<CharacterController> existing = GetCharacterControllerByEntityID(entity.GetUUID()))
		return existing;
	if (!entity.HasAnyComponent<BoxColliderComponent, CapsuleColliderComponent, SphereColliderComponent>())
	{
		EditorAppLog::Error("Entity '{}' has a CharacterControllerComponent but no box, capsule or sphere collider: it gets no character controller.", entity.Name());
		return nullptr;
	}
	Ref<BulletCharacterController> controller = Ref<BulletCharacterController>::Create(*this, entity);
	m_CharacterControllers[entity.GetUUID()] = controller;
	return controller;
}

void BulletScene::DestroyCharacterController(Entity entity)
{
	auto it = m_CharacterControllers.find(entity.GetUUID());
	if (it == m_CharacterControllers.end())
		return;
	static_cast<BulletCharacterController&>(*it->second).Release();
	m_CharacterControllers.erase(it);
}

void BulletScene::Teleport(Entity entity, const glm::vec3& position, const glm::quat& rotation, bool)
{
	if (Ref<PhysicsBody> body = GetBodyByEntityID(entity.GetUUID()))
		static_cast<BulletBody&>(*body).Teleport(position, rotation);
}

void BulletScene::ProcessBulkStorage()
{
	if (m_BulkBodies.empty())
		return;
	VN_CORE_INFO_TAG("Physics", "Adding {} bodies in bulk!", m_BulkBodies.size());
	for (const Ref<BulletBody>& body : m_BulkBodies)
		body->AddToWorld(true);
	m_BulkBodies.clear();
}

void BulletScene::UpdateAcquisition(const StepContext&)
{
	ProcessBulkStorage();
}

void BulletScene::UpdateControl(const StepContext& step)
{
	PreSimulate(Timestep(step).GetSeconds());
}

void BulletScene::UpdatePhysics(const StepContext& step)
{
	Simulate(Timestep(step).GetSeconds());
}

void BulletScene::UpdateExport(const StepContext&)
{
	PostSimulate();
}

void BulletScene::Simulate(float seconds)
{
	if (!m_World)
		return;
	for (const auto& [id, controller] : m_CharacterControllers)
		controller->Simulate(seconds);
	// No substeps: one update of exactly this step, without Bullet's fixed 1/60 s interpolation.
	m_World->DynamicsWorld.stepSimulation(seconds, 0);
	WriteBackPoses();
	WriteBackCharacters();
	m_Contacts.Update(
		m_World->DynamicsWorld, m_EntityScene->IsPlaying(), [this](ContactType type, UUID a, UUID b) { OnContactEvent(type, a, b); },
		[this](UUID id) { return m_RigidBodies.contains(id) || m_CharacterControllers.contains(id); });
}

void BulletScene::WriteBackPoses()
{
	Scene& scene = *m_EntityScene;
	const btCollisionObjectArray& objects = m_World->DynamicsWorld.getCollisionObjectArray();
	for (int i = 0; i < objects.size(); ++i)
	{
		btRigidBody* rigidBody = btRigidBody::upcast(objects[i]);
		// Static bodies do not move; kinematic ones follow their entities, never the reverse.
		if (!rigidBody || rigidBody->isStaticOrKinematicObject() || !rigidBody->isActive())
			continue;
		auto& body = *static_cast<BulletBody*>(rigidBody->getUserPointer());
		body.ClampVelocities();
		if (!m_PoseWriteBack)
			continue;
		Entity entity = scene.TryGetEntityWithUUID(body.GetEntityID());
		if (!entity)
			continue;

		const btTransform& pose = rigidBody->getWorldTransform();
		const bool keepRotation = AllRotationsLocked(body);
		const glm::quat worldRotation = keepRotation ? scene.GetWorldSpaceTransform(entity).GetRotation() : FromBulletQuat(pose.getRotation());
		TransformComponent& transform = entity.GetComponent<TransformComponent>();
		const glm::vec3 scale = transform.Scale;
		const glm::quat oldRotation = transform.GetRotation();
		transform.Translation = FromBulletVector(pose.getOrigin());
		transform.SetRotation(worldRotation);
		scene.ConvertToLocalSpace(entity);
		// The conversion reads the scale as a world scale; the entity's own scale stays as it was.
		transform.Scale = scale;
		Utils::ReorientAnimation(entity, oldRotation, transform.GetRotation());
	}
}

void BulletScene::WriteBackCharacters()
{
	if (!m_PoseWriteBack)
		return;
	Scene& scene = *m_EntityScene;
	for (const auto& [id, controller] : m_CharacterControllers)
	{
		Entity entity = scene.TryGetEntityWithUUID(id);
		if (!entity)
			continue;
		TransformComponent& transform = entity.GetComponent<TransformComponent>();
		const glm::vec3 scale = transform.Scale;
		transform.Translation = controller->GetTranslation();
		transform.SetRotation(controller->GetRotation());
		scene.ConvertToLocalSpace(entity);
		transform.Scale = scale;
	}
}

void BulletScene::SynchronizeBodyTransform(WeakRef<PhysicsBody> weakBody)
{
	Ref<PhysicsBody> body = weakBody.Lock();
	if (!body)
		return;
	auto& bulletBody = static_cast<BulletBody&>(*body);
	if (!bulletBody.HasBody())
		return;
	Entity entity = m_EntityScene->TryGetEntityWithUUID(bulletBody.GetEntityID());
	if (!entity)
		return;
	TransformComponent& transform = entity.GetComponent<TransformComponent>();
	const glm::vec3 scale = transform.Scale;
	transform.Translation = body->GetTranslation();
	transform.SetRotation(body->GetRotation());
	m_EntityScene->ConvertToLocalSpace(entity);
	transform.Scale = scale;
}

} // namespace Vorna
