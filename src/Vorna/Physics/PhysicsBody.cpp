#include "Vorna/Physics/PhysicsBody.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/MeshColliderCache.h"
#include "Vorna/Physics/MeshCookingFactory.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

void PhysicsBody::SetAxisLock(EActorAxis axis, bool locked, bool wake)
{
	if (locked)
		m_LockedAxes |= uint32_t(axis);
	else
		m_LockedAxes &= ~uint32_t(axis);
	OnAxisLockUpdated(wake);
}

bool PhysicsBody::IsAxisLocked(EActorAxis axis) const
{
	return (m_LockedAxes & uint32_t(axis)) != 0;
}

Ref<PhysicsShape> PhysicsBody::GetShape(ShapeType type, uint32_t index) const
{
	auto it = m_Shapes.find(type);
	if (it == m_Shapes.end() || index >= it->second.size())
		return nullptr;
	return it->second[index];
}

void PhysicsBody::CreateCollisionShapesForEntity(Entity entity, bool ignoreCompound)
{
	VN_CORE_VERIFY(entity.IsValid(), "Collision shapes of an invalid entity");
	std::unordered_set<uint64_t> expanding;
	std::vector<Ref<PhysicsShape>> made;
	GatherShapes(entity, ignoreCompound, expanding, made);
}

void PhysicsBody::GatherShapes(Entity entity, bool ignoreCompound, std::unordered_set<uint64_t>& expanding, std::vector<Ref<PhysicsShape>>& made)
{
	if (!ignoreCompound && entity.HasComponent<CompoundColliderComponent>())
		GatherCompound(entity, expanding, made);
	else
		GatherSimpleShapes(entity, made);
}

void PhysicsBody::GatherCompound(Entity entity, std::unordered_set<uint64_t>& expanding, std::vector<Ref<PhysicsShape>>& made)
{
	// A member list that leads back to an entity still being gathered would recurse without end.
	const uint64_t id = entity.GetUUID();
	if (!expanding.insert(id).second)
		return;

	const CompoundColliderComponent& component = entity.GetComponent<CompoundColliderComponent>();
	Ref<CompoundShape> compound;
	if (component.IsImmutable)
		compound = ImmutableCompoundShape::Create(entity);
	else
		compound = MutableCompoundShape::Create(entity);

	// Each member contributes what it made itself: a nested compound joins as one child, so its
	// own children are not added a second time.
	std::vector<Ref<PhysicsShape>> children;
	const std::vector<UUID> members = component.CompoundedColliderEntities;
	for (UUID memberID : members)
	{
		Entity member = entity.GetScene()->TryGetEntityWithUUID(memberID);
		if (!member)
			continue;
		const bool ignoreMemberCompound = member == m_Entity || member == entity;
		GatherShapes(member, ignoreMemberCompound, expanding, children);
	}
	for (const Ref<PhysicsShape>& child : children)
		compound->AddShape(child);
	compound->Create();

	m_Shapes[compound->GetType()].push_back(compound);
	made.push_back(compound);
	expanding.erase(id);
}

void PhysicsBody::GatherSimpleShapes(Entity entity, std::vector<Ref<PhysicsShape>>& made)
{
	const float mass = m_Entity.GetComponent<RigidBodyComponent>().Mass;
	auto add = [&](Ref<PhysicsShape> shape) {
		m_Shapes[shape->GetType()].push_back(shape);
		made.push_back(std::move(shape));
	};
	if (entity.HasComponent<BoxColliderComponent>())
		add(BoxShape::Create(entity, mass));
	if (entity.HasComponent<SphereColliderComponent>())
		add(SphereShape::Create(entity, mass));
	if (entity.HasComponent<CapsuleColliderComponent>())
		add(CapsuleShape::Create(entity, mass));
	if (entity.HasComponent<MeshColliderComponent>())
		GatherMeshShapes(entity, mass, add);
}

void PhysicsBody::GatherMeshShapes(Entity entity, float mass, const std::function<void(Ref<PhysicsShape>)>& add)
{
	const MeshColliderComponent& component = entity.GetComponent<MeshColliderComponent>();
	Ref<MeshColliderAsset> asset = AssetManager::GetAsset<MeshColliderAsset>(component.ColliderHandle);
	if (!asset)
	{
		VN_CORE_ERROR_TAG("Physics", "Entity '{}' has a MeshColliderComponent without a loadable collider asset ({})", entity.Name(), component.ColliderHandle);
		return;
	}
	MeshColliderCache& cache = PhysicsSystem::GetMeshCache();
	if (!cache.Exists(asset))
	{
		PhysicsAPI* api = PhysicsSystem::GetPhysicsAPI();
		MeshCookingFactory* factory = api ? api->GetMeshCookingFactory() : nullptr;
		const CookingResults results = factory ? factory->CookMesh(asset, false) : CookingResults{ ECookingResult::Failure, ECookingResult::Failure };
		if (results.first != ECookingResult::Success && results.second != ECookingResult::Success)
		{
			VN_CORE_WARN_TAG("Physics", "Tried to add an Mesh Collider with an invalid collider asset. Please make sure your collider has been cooked.");
			return;
		}
	}
	const CachedColliderData& data = cache.GetMeshData(asset);
	const bool dynamic = m_Entity.GetComponent<RigidBodyComponent>().BodyType == EBodyType::Dynamic;
	if (asset->CollisionComplexity == ECollisionComplexity::UseComplexAsSimple && dynamic)
	{
		EditorAppLog::Error("Entity '{0}' ({1}) has a dynamic RigidBodyComponent along with a Complex MeshColliderComponent! This isn't allowed.", m_Entity.Name(), m_Entity.GetUUID());
		return;
	}
	if (asset->CollisionComplexity != ECollisionComplexity::UseComplexAsSimple && !data.SimpleColliderData.Submeshes.empty())
		add(ConvexMeshShape::Create(entity, mass));
	// Bullet moves no body on triangle meshes: a dynamic body keeps its convex half only.
	if (!dynamic && asset->CollisionComplexity != ECollisionComplexity::UseSimpleAsComplex && !data.ComplexColliderData.Submeshes.empty())
		add(TriangleMeshShape::Create(entity));
}

} // namespace Vorna
