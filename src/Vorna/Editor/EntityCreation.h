#pragma once

#include "Vorna/Core/ECS/EntityHandle.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Editor/EditorOperation.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace YAML {
class Node;
}

namespace Vorna {

class Entity;
class Scene;

// The record of the creation or deletion of entities together with all their descendants. It keeps
// a snapshot of them in the scene file's entity form (the scene serializer's entity writer), so
// undo and redo destroy them and re-create them with the same ids, components and hierarchy. The
// same snapshot serves copy and paste: a record of the copied entities is the clipboard, and
// CreatePaste puts a fresh copy with new ids into a scene.
//
// A record of a creation is made after the entities were created, one of a deletion before they are
// destroyed (it reads them from the scene). The snapshot never changes afterwards. A record whose
// scene is gone, whose entities are gone when it would destroy them, or are present when it would
// re-create them, changes nothing and logs a warning under "Undo". Main thread.
class EntityCreation : public EditorOperation
{
public:
	enum class Mode : uint8_t
	{
		Created = 0, // the entities exist; Apply destroys them
		Deleted = 1  // the entities are gone; Apply re-creates them
	};

	// Records `entities` of `scene` and all their descendants. Handles that name no live entity,
	// and repeats, are left out.
	EntityCreation(Mode mode, const Ref<Scene>& scene, std::vector<ECS::EntityHandle> entities);
	// The same for entity ids; ids that name no entity of the scene are left out.
	EntityCreation(Mode mode, const Ref<Scene>& scene, const std::vector<UUID>& entityIDs);
	// The same for one entity.
	EntityCreation(Mode mode, const Ref<Scene>& scene, Entity entity);
	~EntityCreation() override;

	// Deleted: re-creates the entities (UndoDeletion), then Created. Created: destroys them
	// (UndoCreation), then Deleted.
	void Apply() override;
	// Destroys the recorded entities with their descendants; they leave the selection.
	void UndoCreation();
	// Re-creates the recorded entities under their ids. A recorded root that had a parent comes back
	// as the parent's last child; when that parent is gone it comes back as a scene root.
	void UndoDeletion();

	// Pastes a copy of the recorded entities into `scene` with new ids: every number in the
	// snapshot that spells one of the recorded ids in decimal (not as part of a longer digit run)
	// becomes the copy's id, so links among the copies and fields naming them follow. A copied
	// root whose parent was not copied lands under that parent when `scene` has it, else at the
	// scene's root. Returns a Created record of the pasted entities, or null when there is nothing
	// to paste. This record is not changed and can be pasted again.
	std::unique_ptr<EntityCreation> CreatePaste(const Ref<Scene>& scene) const;

	Mode GetMode() const { return m_Mode; }
	UUID GetSceneID() const { return m_SceneID; }
	// How many leading snapshot entries are recorded roots that had a parent.
	uint64_t GetParentedRootCount() const { return m_ParentedRootCount; }
	// The ids of the snapshot's entries, in snapshot order.
	const std::vector<UUID>& GetEntityIDs() const { return m_EntityIDs; }

private:
	// The walk, the partition and the snapshot (see the .cpp file).
	void TakeSnapshot(const Ref<Scene>& scene, std::vector<ECS::EntityHandle> entities);
	// The record's name in warnings.
	std::string Describe() const;

	std::unique_ptr<YAML::Node> m_Snapshot; // a sequence of entity maps
	std::vector<UUID> m_EntityIDs;          // the entries' "Entity" ids, read once
	uint64_t m_ParentedRootCount = 0;
	UUID m_SceneID;
	Mode m_Mode;
};

} // namespace Vorna
