#include "Vorna/Scene/WorldTransformCache.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"

#include <bit>
#include <cstdint>

namespace Vorna {

namespace {

// Bit-for-bit: a NaN equals itself and -0 differs from +0, so a cached result is reused exactly
// when composing again would give the same bits.
bool SameBits(float lhs, float rhs)
{
	return std::bit_cast<uint32_t>(lhs) == std::bit_cast<uint32_t>(rhs);
}

bool SameBits(const glm::vec3& lhs, const glm::vec3& rhs)
{
	return SameBits(lhs.x, rhs.x) & SameBits(lhs.y, rhs.y) & SameBits(lhs.z, rhs.z);
}

bool SameBits(const glm::quat& lhs, const glm::quat& rhs)
{
	return SameBits(lhs.x, rhs.x) & SameBits(lhs.y, rhs.y) & SameBits(lhs.z, rhs.z) & SameBits(lhs.w, rhs.w);
}

bool SameBits(const ResolvedTransform& seen, const TransformComponent& current)
{
	return SameBits(seen.Translation, current.Translation) & SameBits(seen.Rotation, current.GetRotation()) & SameBits(seen.Scale, current.Scale);
}

bool SameBits(const ResolvedTransform& lhs, const ResolvedTransform& rhs)
{
	return SameBits(lhs.Translation, rhs.Translation) & SameBits(lhs.Rotation, rhs.Rotation) & SameBits(lhs.Scale, rhs.Scale);
}

} // namespace

WorldTransformCache::WorldTransformCache(const Scene& scene) : m_Scene(scene) {}
WorldTransformCache::~WorldTransformCache() = default;

ResolvedTransform WorldTransformCache::GetWorld(ECS::EntityHandle entity)
{
	BeginCall();
	return m_Results[Resolve(entity)].World;
}

glm::mat4 WorldTransformCache::GetWorldMatrix(ECS::EntityHandle entity)
{
	BeginCall();
	return MatrixOf(Resolve(entity));
}

void WorldTransformCache::GetWorlds(std::span<const Entity> entities, std::span<ResolvedTransform> worlds)
{
	VN_CORE_VERIFY(worlds.size() >= entities.size(), "Output shorter than the entity list");
	BeginCall();
	for (size_t i = 0; i < entities.size(); ++i)
	{
		VN_CORE_VERIFY(entities[i].GetScene() == &m_Scene, "Entity of another scene");
		worlds[i] = m_Results[Resolve(entities[i].GetHandle())].World;
	}
}

void WorldTransformCache::GetWorldMatrices(std::span<const Entity> entities, std::span<glm::mat4> matrices)
{
	VN_CORE_VERIFY(matrices.size() >= entities.size(), "Output shorter than the entity list");
	BeginCall();
	for (size_t i = 0; i < entities.size(); ++i)
	{
		VN_CORE_VERIFY(entities[i].GetScene() == &m_Scene, "Entity of another scene");
		matrices[i] = MatrixOf(Resolve(entities[i].GetHandle()));
	}
}

void WorldTransformCache::BeginCall()
{
	const ECS::Registry& registry = m_Scene.GetRegistry();
	m_Transforms = registry.find_storage<TransformComponent>();
	m_Relationships = registry.find_storage<RelationshipComponent>();
	VN_CORE_VERIFY(m_Transforms && m_Relationships, "Entity doesn't have component!");
	const uint64_t mapVersion = m_Scene.GetEntityMapVersion();
	if (mapVersion != m_MapVersion || m_Transforms->layout_version() != m_TransformLayout || m_Relationships->layout_version() != m_RelationshipLayout)
	{
		m_MapVersion = mapVersion;
		m_TransformLayout = m_Transforms->layout_version();
		m_RelationshipLayout = m_Relationships->layout_version();
		++m_Generation;
	}
	++m_Call;
}

uint32_t WorldTransformCache::Resolve(ECS::EntityHandle entity)
{
	VN_CORE_VERIFY(m_Scene.GetRegistry().valid(entity), "Invalid entity handle");
	if (CollectChain(entity))
	{
		for (uint32_t index : m_Chain)
			m_Links[index].CheckedIn = m_Call;
	}
	else
	{
		ComposeChain();
	}
	return m_Chain.empty() ? m_ChainParent : m_Chain.front();
}

const glm::mat4& WorldTransformCache::MatrixOf(uint32_t index)
{
	Result& result = m_Results[index];
	const uint64_t stamp = m_Links[index].Stamp;
	if (result.MatrixStamp != stamp)
	{
		result.Matrix = result.World.ToMatrix();
		result.MatrixStamp = stamp;
	}
	return result.Matrix;
}

WorldTransformCache::Link& WorldTransformCache::LinkOf(ECS::EntityHandle entity)
{
	const uint32_t index = ECS::EntityTraits::ToIndex(entity);
	if (index < m_Links.size()) [[likely]]
	{
		Link& link = m_Links[index];
		if (link.Entity == entity && link.Generation == m_Generation && link.Relationship->ParentHandle == link.ParentID) [[likely]]
			return link;
	}
	return RefreshLink(entity);
}

WorldTransformCache::Link& WorldTransformCache::RefreshLink(ECS::EntityHandle entity)
{
	const uint32_t index = ECS::EntityTraits::ToIndex(entity);
	if (index >= m_Links.size())
	{
		m_Links.resize(index + 1);
		m_Results.resize(index + 1);
	}
	Link& link = m_Links[index];
	if (link.Entity != entity)
		link = Link{ .Entity = entity };
	if (link.Generation != m_Generation)
	{
		link.Transform = &m_Transforms->get(entity);
		link.Relationship = &m_Relationships->get(entity);
	}
	link.Generation = m_Generation;
	link.ParentID = link.Relationship->ParentHandle;
	link.Parent = m_Scene.TryGetEntityWithUUID(link.ParentID).GetHandle();
	return link;
}

bool WorldTransformCache::CollectChain(ECS::EntityHandle entity)
{
	const ECS::Registry& registry = m_Scene.GetRegistry();
	m_Chain.clear();
	m_ChainParent = NoIndex;
	bool unchanged = true;
	uint64_t childParentStamp = 0; // the stamp the link below was composed against
	for (ECS::EntityHandle current = entity;;)
	{
		// Any chain longer than the number of live entities has gone round a loop.
		VN_CORE_VERIFY(m_Chain.size() < registry.alive(), "The parent links of entity {} form a loop", ECS::EntityTraits::ToIntegral(entity));
		Link& link = LinkOf(current);
		const uint32_t index = ECS::EntityTraits::ToIndex(current);
		unchanged = unchanged && (m_Chain.empty() || childParentStamp == link.Stamp);
		if (link.CheckedIn == m_Call)
		{
			m_ChainParent = index; // this link and all above it are current for this call
			return unchanged;
		}
		m_Chain.push_back(index);

		// As Entity::GetParent and ResolveWorld have it: a parent UUID naming no live entity, or
		// naming the entity itself, makes a root.
		const ECS::EntityHandle parent = link.Parent;
		const bool root = ECS::IsNull(parent) || parent == current || !registry.valid(parent);
		// Stamps are never handed out twice, so a matching parent stamp also means the same parent.
		unchanged = unchanged && link.Stamp != 0 && (!root || link.ParentStamp == 0) && SameBits(link.Local, *link.Transform);
		if (root)
			return unchanged;
		childParentStamp = link.ParentStamp;
		current = parent;
	}
}

void WorldTransformCache::ComposeChain()
{
	const Link* parent = m_ChainParent == NoIndex ? nullptr : &m_Links[m_ChainParent];
	const Result* parentResult = m_ChainParent == NoIndex ? nullptr : &m_Results[m_ChainParent];
	for (auto index = m_Chain.rbegin(); index != m_Chain.rend(); ++index)
	{
		Link& link = m_Links[*index];
		Result& result = m_Results[*index];
		const TransformComponent& local = *link.Transform;
		const uint64_t parentStamp = parent ? parent->Stamp : 0;
		if (link.Stamp == 0 || link.ParentStamp != parentStamp || !SameBits(link.Local, local))
		{
			link.Local.Translation = local.Translation;
			link.Local.Rotation = local.GetRotation();
			link.Local.Scale = local.Scale;
			link.ParentStamp = parentStamp;
			const ResolvedTransform previous = result.World;
			result.World = parentResult ? TransformHierarchy::ComposeChildWorld(parentResult->World, local) : link.Local;
			++m_CompositionCount;
			// An unchanged result keeps its stamp, so the children composed under it stay current.
			if (link.Stamp == 0 || !SameBits(previous, result.World))
				link.Stamp = ++m_Clock;
		}
		link.CheckedIn = m_Call;
		parent = &link;
		parentResult = &result;
	}
}

} // namespace Vorna
