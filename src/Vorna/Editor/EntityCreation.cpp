#include "Vorna/Editor/EntityCreation.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Undo";

// The entity maps of a snapshot: the entries of a sequence, or a single map itself.
std::vector<YAML::Node> SnapshotEntries(const YAML::Node& snapshot)
{
	std::vector<YAML::Node> entries;
	if (snapshot.IsSequence())
	{
		entries.reserve(snapshot.size());
		for (const YAML::Node& entry : snapshot)
			entries.push_back(entry);
	}
	else if (snapshot.IsMap())
		entries.push_back(snapshot);
	return entries;
}

// An entry's "Entity" id, 0 when the key is missing or unreadable.
UUID EntryID(const YAML::Node& entry)
{
	return SceneYaml::As<uint64_t>(static_cast<const YAML::Node&>(entry)["Entity"], 0);
}

// An entry's "Parent" id, 0 when the key is missing or unreadable.
UUID EntryParentID(const YAML::Node& entry)
{
	return SceneYaml::As<uint64_t>(static_cast<const YAML::Node&>(entry)["Parent"], 0);
}

std::vector<ECS::EntityHandle> HandlesOf(const Scene& scene, const std::vector<UUID>& entityIDs)
{
	std::vector<ECS::EntityHandle> handles;
	handles.reserve(entityIDs.size());
	for (UUID id : entityIDs)
	{
		if (Entity entity = scene.TryGetEntityWithUUID(id))
			handles.push_back(entity.GetHandle());
	}
	return handles;
}

// The given entities in their order, without repeats and dead handles, followed by every other
// descendant breadth-first; `roots` receives the given entities that descend from no other given
// entity.
std::vector<ECS::EntityHandle> CollectWithDescendants(Scene& scene, const std::vector<ECS::EntityHandle>& given, std::unordered_set<ECS::EntityHandle>& roots)
{
	std::vector<ECS::EntityHandle> list;
	for (ECS::EntityHandle handle : given)
	{
		if (Entity(handle, &scene).IsValid() && roots.insert(handle).second)
			list.push_back(handle);
	}

	std::unordered_set<ECS::EntityHandle> visited;
	for (size_t position = 0; position < list.size(); ++position)
	{
		const std::vector<UUID> children = Entity(list[position], &scene).Children();
		for (UUID childID : children)
		{
			const Entity child = scene.TryGetEntityWithUUID(childID);
			if (!child || !visited.insert(child.GetHandle()).second)
				continue;
			if (!roots.erase(child.GetHandle()))
				list.push_back(child.GetHandle());
		}
	}
	return list;
}

// Moves the roots that have a parent to the front and returns how many there are.
uint64_t PartitionParentedRoots(Scene& scene, std::vector<ECS::EntityHandle>& list, const std::unordered_set<ECS::EntityHandle>& roots)
{
	size_t count = list.size();
	size_t i = 0;
	while (i < count)
	{
		if (roots.contains(list[i]) && Entity(list[i], &scene).GetParent())
			++i;
		else
			std::swap(list[i], list[--count]);
	}
	return count;
}

// Replaces every maximal run of decimal digits in `text` that `replacements` holds. One pass, so a
// new id never gets replaced again.
std::string ReplaceDigitRuns(std::string_view text, const std::unordered_map<std::string, std::string>& replacements)
{
	std::string result;
	result.reserve(text.size());
	size_t at = 0;
	while (at < text.size())
	{
		if (!std::isdigit(static_cast<unsigned char>(text[at])))
		{
			result += text[at++];
			continue;
		}
		size_t end = at;
		while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
			++end;
		const std::string run(text.substr(at, end - at));
		auto replacement = replacements.find(run);
		result += replacement == replacements.end() ? run : replacement->second;
		at = end;
	}
	return result;
}

// Appends `id` to the parent's children unless it is listed there already.
void LinkUnder(Entity parent, UUID id)
{
	std::vector<UUID>& children = parent.Children();
	if (std::find(children.begin(), children.end(), id) == children.end())
		children.push_back(id);
}

// Reads entity records into the scene. The records come from our own writer, so a failure is a bug
// elsewhere; it is logged and what was read stays.
void ReadEntities(const YAML::Node& entries, const Ref<Scene>& scene, const char* what)
{
	try
	{
		SceneSerializer::DeserializeEntities(entries, scene, nullptr);
	}
	catch (const YAML::Exception& error)
	{
		VN_CORE_ERROR_TAG(LogTag, "{} into scene {} stopped at a record that cannot be read: {}", what, scene->GetUUID(), error.what());
	}
}

} // namespace

EntityCreation::EntityCreation(Mode mode, const Ref<Scene>& scene, std::vector<ECS::EntityHandle> entities)
	: m_SceneID(scene->GetUUID()), m_Mode(mode)
{
	TakeSnapshot(scene, std::move(entities));
}

EntityCreation::EntityCreation(Mode mode, const Ref<Scene>& scene, const std::vector<UUID>& entityIDs)
	: EntityCreation(mode, scene, HandlesOf(*scene, entityIDs))
{
}

EntityCreation::EntityCreation(Mode mode, const Ref<Scene>& scene, Entity entity)
	: EntityCreation(mode, scene, std::vector<ECS::EntityHandle>{ entity.GetHandle() })
{
}

EntityCreation::~EntityCreation() = default;

void EntityCreation::TakeSnapshot(const Ref<Scene>& scene, std::vector<ECS::EntityHandle> entities)
{
	std::unordered_set<ECS::EntityHandle> roots;
	std::vector<ECS::EntityHandle> list = CollectWithDescendants(*scene, entities, roots);
	m_ParentedRootCount = PartitionParentedRoots(*scene, list, roots);

	YAML::Emitter out;
	out << YAML::BeginSeq;
	for (ECS::EntityHandle handle : list)
		SceneSerializer::SerializeEntity(out, Entity(handle, scene.Raw()), scene);
	out << YAML::EndSeq;
	m_Snapshot = std::make_unique<YAML::Node>(YAML::Load(out.c_str()));
	for (const YAML::Node& entry : SnapshotEntries(*m_Snapshot))
		m_EntityIDs.push_back(EntryID(entry));
}

std::string EntityCreation::Describe() const
{
	const std::vector<UUID>& ids = m_EntityIDs;
	return fmt::format("EntityCreation ({} {} {}, first {})", m_Mode == Mode::Created ? "removing" : "restoring", ids.size(),
		ids.size() == 1 ? "entity" : "entities", ids.empty() ? UUID(0) : ids.front());
}

void EntityCreation::Apply()
{
	if (m_Mode == Mode::Deleted)
	{
		UndoDeletion();
		m_Mode = Mode::Created;
	}
	else
	{
		UndoCreation();
		m_Mode = Mode::Deleted;
	}
}

void EntityCreation::UndoCreation()
{
	Ref<Scene> scene = Scene::GetScene(m_SceneID);
	if (!scene)
	{
		VN_CORE_WARN_TAG(LogTag, "{} skipped: scene {} is no longer open", Describe(), m_SceneID);
		return;
	}

	for (UUID id : m_EntityIDs)
	{
		if (!scene->TryGetEntityWithUUID(id))
		{
			VN_CORE_WARN_TAG(LogTag, "{} skipped: entity {} is no longer in scene {}", Describe(), id, m_SceneID);
			return;
		}
	}

	// A descendant is already gone with its ancestor when its own entry comes; the by-id form skips it.
	for (UUID id : m_EntityIDs)
		scene->DestroyEntity(id, false, true);
}

void EntityCreation::UndoDeletion()
{
	Ref<Scene> scene = Scene::GetScene(m_SceneID);
	if (!scene)
	{
		VN_CORE_WARN_TAG(LogTag, "{} skipped: scene {} is no longer open", Describe(), m_SceneID);
		return;
	}

	for (UUID id : m_EntityIDs)
	{
		if (scene->TryGetEntityWithUUID(id))
		{
			VN_CORE_WARN_TAG(LogTag, "{} skipped: entity {} is already in scene {}", Describe(), id, m_SceneID);
			return;
		}
	}

	// A parented root goes back under its parent, which was never part of the record: listing it
	// there before the read keeps the reader from taking the link for a damaged file. A parent that
	// is gone meanwhile makes it a scene root, on a copy of the snapshot (which never changes).
	const std::vector<YAML::Node> entries = SnapshotEntries(*m_Snapshot);
	const uint64_t parentedRoots = std::min<uint64_t>(m_ParentedRootCount, entries.size());
	const std::unordered_set<UUID> recorded = parentedRoots > 0 ? std::unordered_set<UUID>(m_EntityIDs.begin(), m_EntityIDs.end()) : std::unordered_set<UUID>();
	std::vector<std::pair<Entity, UUID>> linked;
	std::vector<uint64_t> orphaned;
	for (uint64_t i = 0; i < parentedRoots; ++i)
	{
		const UUID id = m_EntityIDs[i];
		const UUID parentID = EntryParentID(entries[i]);
		// A parent among the recorded entities (linked to the root by the root's parent id only)
		// comes back with them.
		if (parentID == 0 || recorded.contains(parentID))
			continue;
		if (Entity parent = scene->TryGetEntityWithUUID(parentID))
		{
			LinkUnder(parent, id);
			linked.emplace_back(parent, id);
			continue;
		}
		VN_CORE_WARN_TAG(LogTag, "{}: parent {} of entity {} is no longer in scene {}; the entity is restored as a scene root", Describe(), parentID, id, m_SceneID);
		orphaned.push_back(i);
	}

	const YAML::Node records = orphaned.empty() ? *m_Snapshot : YAML::Clone(*m_Snapshot);
	if (!orphaned.empty())
	{
		std::vector<YAML::Node> copies = SnapshotEntries(records);
		for (uint64_t i : orphaned)
			copies[i]["Parent"] = SceneYaml::FormatInteger(uint64_t(0));
	}

	ReadEntities(records, scene, "Restoring deleted entities");
	for (auto& [parent, id] : linked)
	{
		if (!scene->TryGetEntityWithUUID(id))
			std::erase(parent.Children(), id);
	}
}

std::unique_ptr<EntityCreation> EntityCreation::CreatePaste(const Ref<Scene>& scene) const
{
	if (!m_Snapshot || !(m_Snapshot->IsSequence() || m_Snapshot->IsMap()))
		return nullptr;

	std::unordered_map<std::string, std::string> newIDTexts;
	for (const YAML::Node& entry : SnapshotEntries(*m_Snapshot))
	{
		const UUID oldID = EntryID(entry);
		// An id of 0 would turn every zero of the text into an id.
		if (oldID == 0)
			continue;
		UUID newID;
		while (newID == 0 || scene->TryGetEntityWithUUID(newID))
			newID = UUID();
		newIDTexts.try_emplace(SceneYaml::FormatInteger(uint64_t(oldID)), SceneYaml::FormatInteger(uint64_t(newID)));
	}
	if (newIDTexts.empty())
		return nullptr;

	YAML::Emitter out;
	out << *m_Snapshot;
	YAML::Node pasted = YAML::Load(ReplaceDigitRuns(out.c_str(), newIDTexts));

	const std::vector<YAML::Node> entries = SnapshotEntries(pasted);
	std::vector<UUID> pastedIDs;
	for (const YAML::Node& entry : entries)
	{
		if (const UUID id = EntryID(entry); id != 0)
			pastedIDs.push_back(id);
	}
	const std::unordered_set<UUID> pastedSet(pastedIDs.begin(), pastedIDs.end());

	// A copied root whose parent was not copied goes under that parent when this scene has it
	// (pasting where it was copied), else to the scene's root.
	for (YAML::Node entry : entries)
	{
		const UUID parentID = EntryParentID(entry);
		if (parentID == 0 || pastedSet.contains(parentID))
			continue;
		if (Entity parent = scene->TryGetEntityWithUUID(parentID))
			LinkUnder(parent, EntryID(entry));
		else
			entry["Parent"] = SceneYaml::FormatInteger(uint64_t(0));
	}

	ReadEntities(pasted, scene, "Pasting entities");
	for (YAML::Node entry : entries)
	{
		const UUID id = EntryID(entry);
		if (scene->TryGetEntityWithUUID(id))
			continue;
		if (Entity parent = scene->TryGetEntityWithUUID(EntryParentID(entry)))
			std::erase(parent.Children(), id);
	}
	return std::make_unique<EntityCreation>(Mode::Created, scene, pastedIDs);
}

} // namespace Vorna
