#include "Vorna/Scene/Serialization/EntityHierarchyCheck.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vorna {

namespace {

constexpr const char* LogTag = "SceneSerializer";

uint32_t DropInvalidParent(const Scene& scene, Entity entity)
{
	RelationshipComponent& relationship = entity.GetComponent<RelationshipComponent>();
	if (relationship.ParentHandle == 0)
		return 0;
	const Entity parent = scene.TryGetEntityWithUUID(relationship.ParentHandle);
	if (parent && parent != entity)
		return 0;

	VN_CORE_ERROR_TAG(LogTag, "Entity {} names parent {}, which is not in the scene; it becomes a root entity", entity.GetUUID(), relationship.ParentHandle);
	relationship.ParentHandle = 0;
	return 1;
}

uint32_t FilterChildren(const Scene& scene, Entity entity)
{
	const UUID id = entity.GetUUID();
	std::vector<UUID>& children = entity.Children();
	std::unordered_set<UUID> listed;
	const size_t before = children.size();
	std::erase_if(children, [&](UUID childID) {
		const Entity child = scene.TryGetEntityWithUUID(childID);
		if (!child || child == entity)
			VN_CORE_ERROR_TAG(LogTag, "Entity {} lists child {}, which is not in the scene; the link is dropped", id, childID);
		else if (!listed.insert(childID).second)
			VN_CORE_ERROR_TAG(LogTag, "Entity {} lists child {} more than once; the repeats are dropped", id, childID);
		else if (child.GetParentUUID() != id)
			VN_CORE_ERROR_TAG(LogTag, "Entity {} lists child {}, whose parent is {}; the link is dropped", id, childID, child.GetParentUUID());
		else
			return false;
		return true;
	});
	return static_cast<uint32_t>(before - children.size());
}

// The children of each parent as a set, made once per parent: a parent may have many thousands.
using ChildSets = std::unordered_map<UUID, std::unordered_set<UUID>>;

uint32_t LinkToParent(const Scene& scene, Entity entity, ChildSets& childSets)
{
	Entity parent = scene.TryGetEntityWithUUID(entity.GetParentUUID());
	if (!parent)
		return 0;
	std::vector<UUID>& siblings = parent.Children();
	auto [children, isNew] = childSets.try_emplace(parent.GetUUID());
	if (isNew)
		children->second.insert(siblings.begin(), siblings.end());
	const UUID id = entity.GetUUID();
	if (!children->second.insert(id).second)
		return 0;

	VN_CORE_ERROR_TAG(LogTag, "Entity {} is missing from the children of its parent {}; it is appended", id, parent.GetUUID());
	siblings.push_back(id);
	return 1;
}

void MakeRoot(const Scene& scene, Entity entity)
{
	RelationshipComponent& relationship = entity.GetComponent<RelationshipComponent>();
	if (Entity parent = scene.TryGetEntityWithUUID(relationship.ParentHandle))
		std::erase(parent.Children(), entity.GetUUID());
	relationship.ParentHandle = 0;
}

// Walks up from each entity, marking what it passes; meeting an entity of the current walk again
// closes a loop. Every entity is walked over at most once, so the check ends on any input.
uint32_t CutLoops(const Scene& scene, std::span<const Entity> entities)
{
	enum class Visit : uint8_t { OnCurrentWalk, Finished };
	std::unordered_map<UUID, Visit> visits;
	std::vector<UUID> walk;
	uint32_t cuts = 0;

	for (const Entity start : entities)
	{
		walk.clear();
		for (Entity current = start; current;)
		{
			const UUID id = current.GetUUID();
			auto [visit, isNew] = visits.try_emplace(id, Visit::OnCurrentWalk);
			if (!isNew)
			{
				if (visit->second == Visit::OnCurrentWalk)
				{
					VN_CORE_ERROR_TAG(LogTag, "Entity {} is its own ancestor; it becomes a root entity to break the loop", id);
					MakeRoot(scene, current);
					++cuts;
				}
				break;
			}
			walk.push_back(id);
			current = current.GetParent();
		}
		for (UUID id : walk)
			visits[id] = Visit::Finished;
	}
	return cuts;
}

} // namespace

uint32_t EntityHierarchyCheck::Repair(Scene& scene, std::span<const Entity> entities)
{
	uint32_t repairs = 0;
	for (const Entity entity : entities)
		repairs += DropInvalidParent(scene, entity);
	for (const Entity entity : entities)
		repairs += FilterChildren(scene, entity);
	ChildSets childSets;
	for (const Entity entity : entities)
		repairs += LinkToParent(scene, entity, childSets);
	return repairs + CutLoops(scene, entities);
}

} // namespace Vorna
