#include "Vorna/Physics/PhysicsBody.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include <atomic>

namespace Vorna {

namespace {

void WarnOnceAboutMeshColliders(Entity entity)
{
	static std::atomic<bool> s_Warned = false;
	if (!s_Warned.exchange(true))
		VN_CORE_WARN_TAG("Physics", "Mesh colliders do not make collision shapes yet: the mesh collider of entity '{}' (and any other) is left out", entity.Name());
}

} // namespace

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
		WarnOnceAboutMeshColliders(entity);
}

} // namespace Vorna
