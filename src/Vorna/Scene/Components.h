#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/EntityDomain.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// The component catalogue. Components are plain values held by the scene's registry: no base
// class, no virtual functions, copied field by field, and default construction gives exactly the
// defaults below. A UUID of 0 means "none"; lengths are scene units (metres); angles are radians.
namespace Vorna {

// The entity's identity; entity creation fills it, so 0 never survives creation.
struct IDComponent
{
	UUID ID = 0;
};

// The entity's display name, shown in the hierarchy and used by tag lookups.
struct TagComponent
{
	std::string Tag;
};

struct DomainComponent
{
	EntityDomain Domain = EntityDomain::Client;
};

// The entity's place in the hierarchy. The two sides stay consistent: an entity occurs once in its
// parent's Children, and its ParentHandle names that parent. A UUID may name an entity that is not
// in the scene (a play copy keeps links to entities of other domains); such links are skipped.
struct RelationshipComponent
{
	UUID ParentHandle = 0;
	std::vector<UUID> Children; // in display order
};

// The local transform relative to the parent. The rotation is kept both as a unit quaternion,
// which rendering and physics use, and as Euler angles that the user edits and the scene file
// stores; the two change together only through the setters, so the angles stay continuous.
struct TransformComponent
{
	glm::vec3 Translation = { 0.0f, 0.0f, 0.0f }; // local position, parent frame
	glm::vec3 Scale = { 1.0f, 1.0f, 1.0f };       // local scale per axis

	// translate(Translation) × rotate(Rotation) × scale(Scale).
	glm::mat4 GetTransform() const;
	// Decomposes the matrix into translation, rotation and scale; the Euler angles become those of
	// the new rotation directly. A matrix whose m[3][3] is near zero changes nothing.
	void SetTransform(const glm::mat4& transform);

	const glm::quat& GetRotation() const { return Rotation; }
	const glm::vec3& GetRotationEuler() const { return RotationEuler; }

	// Stores the angles (pitch about X, yaw about Y, roll about Z) and the quaternion built from them.
	void SetRotationEuler(const glm::vec3& euler);
	// Stores the normalised quaternion (the identity for the zero quaternion) and, of the Euler
	// triples that describe it, the one nearest to the current angles, wrapped into [−π, π).
	void SetRotation(const glm::quat& rotation);
	// Replaces the Euler angles by the standard triple of the rotation (Math::CanonicalEuler),
	// dropping the turns that continued updates accumulate; the rotation stays as it is.
	void CanonicalizeRotationEuler();

private:
	glm::vec3 RotationEuler = { 0.0f, 0.0f, 0.0f };
	glm::quat Rotation = { 1.0f, 0.0f, 0.0f, 0.0f };
};

// Free text attached to an entity for tools and scripts.
struct MetadataComponent
{
	std::string Data;
};

struct TaskSubroutineDef
{
	std::string Type; // full name of the managed subroutine class
};

struct TaskDef
{
	std::string Name;
	std::vector<TaskSubroutineDef> Subroutines;
};

// A task list that scripts drive.
struct TaskComponent
{
	bool IsActive = false;
	int32_t PendingTaskCount = 0;
	std::vector<TaskDef> Tasks;
};

// The 16 flag bits of a prefab instance; bits 7 to 15 carry no flag and stay 0.
using PrefabFlags = uint16_t;

enum PrefabFlag : PrefabFlags
{
	PrefabFlag_Root = 0x01,                      // root of a prefab instance
	PrefabFlag_IgnoringUpdates = 0x02,           // does not take changes of its prefab asset
	PrefabFlag_Overridden = 0x04,                // has at least one overridden component
	PrefabFlag_Missing = 0x08,                   // its prefab asset is missing
	PrefabFlag_IgnoringRebuildChildren = 0x10,   // a rebuild leaves its children alone
	PrefabFlag_IgnoringRebuildComponents = 0x20, // a rebuild leaves its components alone
	PrefabFlag_SyncPushDisabled = 0x40,          // its changes are not pushed to the prefab asset
};

// The link of an entity to the prefab it was instantiated from. Overridden components are keyed by
// GetComponentStableHash of their type name; the three override operations keep the Overridden
// flag set exactly while the set is not empty (SetOverridden alone can break that on purpose).
struct PrefabComponent
{
	UUID Prefab = 0;               // the prefab asset (the nested prefab for a nested instance)
	UUID SourceEntity = 0;         // the entity inside that prefab asset that this one mirrors
	UUID NestedPrefabEntityID = 0; // the entity of the outer prefab asset it was instantiated from
	UUID Entity = 0;               // the UUID this entity had when it was instantiated
	PrefabFlags Flags = 0;
	std::unordered_set<uint64_t> OverriddenComponentHashes; // stable hashes of overridden component types

	void SetRoot(bool value) { SetFlag(PrefabFlag_Root, value); }
	void SetIgnoringUpdates(bool value) { SetFlag(PrefabFlag_IgnoringUpdates, value); }
	void SetOverridden(bool value) { SetFlag(PrefabFlag_Overridden, value); }
	void SetMissing(bool value) { SetFlag(PrefabFlag_Missing, value); }
	void SetIgnoringRebuildChildren(bool value) { SetFlag(PrefabFlag_IgnoringRebuildChildren, value); }
	void SetIgnoringRebuildComponents(bool value) { SetFlag(PrefabFlag_IgnoringRebuildComponents, value); }
	void SetSyncPushDisabled(bool value) { SetFlag(PrefabFlag_SyncPushDisabled, value); }

	bool IsRoot() const { return HasFlag(PrefabFlag_Root); }
	bool IsIgnoringUpdates() const { return HasFlag(PrefabFlag_IgnoringUpdates); }
	bool IsOverridden() const { return HasFlag(PrefabFlag_Overridden); }
	bool IsMissing() const { return HasFlag(PrefabFlag_Missing); }
	bool IsIgnoringRebuildChildren() const { return HasFlag(PrefabFlag_IgnoringRebuildChildren); }
	bool IsIgnoringRebuildComponents() const { return HasFlag(PrefabFlag_IgnoringRebuildComponents); }
	bool IsSyncPushDisabled() const { return HasFlag(PrefabFlag_SyncPushDisabled); }

	bool IsComponentOverridden(uint64_t hash) const { return OverriddenComponentHashes.contains(hash); }
	// Adds the hash (once) and sets Overridden.
	void SetComponentOverridden(uint64_t hash)
	{
		OverriddenComponentHashes.insert(hash);
		SetOverridden(true);
	}
	// Removes the hash; clears Overridden when no override is left.
	void ClearComponentOverridden(uint64_t hash)
	{
		OverriddenComponentHashes.erase(hash);
		if (OverriddenComponentHashes.empty())
			SetOverridden(false);
	}
	// Removes every override and clears Overridden, also when the set was empty already.
	void ClearAllOverrides()
	{
		OverriddenComponentHashes.clear();
		SetOverridden(false);
	}

private:
	bool HasFlag(PrefabFlag flag) const { return (Flags & flag) != 0; }
	void SetFlag(PrefabFlag flag, bool value) { Flags = value ? PrefabFlags(Flags | flag) : PrefabFlags(Flags & ~flag); }
};

// Carried only by a scene's own entity: the UUID of the scene that owns it.
struct SceneComponent
{
	UUID SceneID = 0;
};

} // namespace Vorna
