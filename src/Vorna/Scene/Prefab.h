#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityReferenceRemap.h"
#include "Vorna/Scene/PrefabDifferences.h"

#include <span>
#include <unordered_set>
#include <utility>

namespace Vorna {

class Scene;

// A prefab asset: template entities kept in a scene of their own, which no one plays or renders.
// Filled from entities of an open scene (Create), its scene holds one parentless "Prefab_Root"
// whose children are the copies of the sources; instances copy these entities into other scenes
// (PrefabManager). Main thread, or the loading thread before the asset is handed over.
class Prefab : public Asset
{
public:
	// An empty prefab owning a new empty scene (Scene::CreateEmpty); no root entity yet.
	Prefab();
	~Prefab() override;

	static constexpr AssetType GetStaticType() { return AssetType::Prefab; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// The scene that holds the template entities; never null.
	const Ref<Scene>& GetScene() const { return m_Scene; }
	// "Prefab_Root" after Create; the null entity for a prefab read from its file.
	Entity GetRootEntity() const { return m_RootEntity; }
	// The UUID instantiation first looks for as the root: random (naming no entity) unless a
	// rebuild sets it to the root's.
	UUID GetRootEntityID() const { return m_RootEntityID; }
	void SetRootEntityID(UUID id) { m_RootEntityID = id; }

	// Fills the prefab anew from the entities of one open scene and their subtrees (see
	// CreatePrefabFromEntities); the prefab's Handle must be set. With `serialize` the prefab file
	// (of the project's registry entry for Handle) is written. With the editor setting
	// "InstantiatePrefabOnCreation" on, the sources are then replaced by one instance at the scene
	// root, at their mean X and Z: the instance is made before any source is destroyed. False,
	// logged, when a step fails; the sources then stay. False with nothing changed for a span
	// without a valid entity.
	bool Create(Entity entity, bool serialize);
	bool Create(std::span<Entity> entities, bool serialize);
	// Makes "Prefab_Root" (flags Root and IgnoringUpdates) in the prefab's scene and copies each
	// valid entity of the span with its subtree under it; then moves the copies so their mean X
	// and Z are 0. References between the copied entities point at the copies. The root.
	Entity CreatePrefabFromEntities(std::span<Entity> entities);
	// Copies one valid entity (fatal otherwise), with its subtree when `includeChildren`, into
	// the prefab's scene as a root, linked to this prefab (or, for a part of another prefab's
	// instance, to that prefab as a nested instance). Unless `skipRecursionGuard`, the root of an
	// instance of this very prefab is refused: logged, the null entity.
	Entity CreatePrefabFromEntity(Entity entity, bool skipRecursionGuard, bool includeChildren);

	// Compares a prefab entity (`source`) and its subtree with an instance of it, by component
	// type and by child (children paired through their links, always by Compare); `method` applies
	// to the top pair. Changes neither scene; empty when either entity is invalid. Main thread.
	static PrefabChangeMap CalculatePrefabDifferences(Entity source, Entity instance, PrefabDiffMethod method);

	// Pushes an edited instance into the prefab: from the top of the instance that holds `entity`
	// (an entity linked to this prefab), the differing components, new children and removals are
	// written into the prefab's scene, with the script field values of every entity reached; the
	// top's tag and transform stay the instance's own. With
	// `serialize` the file is written, and only when it was written (or not asked for) are the
	// other instances of the instance's scene brought in line. Nothing, no write, when the
	// instance does not differ or its top refuses pushes. Logged on the editor console.
	void Update(Entity entity, bool serialize);
	// Writes one instance entity and its subtree into its counterpart in the prefab's scene (made
	// when it has none) as `changes` lists; returns the counterpart, or the null entity when the
	// entity refuses pushes or nothing could be written.
	Entity UpdatePrefabFromEntity(Entity instanceEntity, const PrefabChangeMap& changes);

	// Refills the prefab from an instance's current state, `instance`'s copy as the root; with
	// `reconstructMissingRoot`, an instance top that is not an instance root gets a new
	// "Prefab_Root" above it. Every entity then belongs to this prefab and is its own source,
	// except the parts of nested instances whose prefab the project still has. The new root.
	Entity FillFromInstance(Entity instance, bool reconstructMissingRoot);

	// Writes the prefab file of the registry entry for Handle; false (logged) when it cannot.
	bool WriteFile();

	// Used and missing assets of the template entities in every domain; with `recursive`, merged
	// with those of every prefab asset they name, each prefab expanded once however often or
	// circularly it is named. Loads what it follows. Any thread that owns the prefab.
	std::pair<std::unordered_set<AssetHandle>, std::unordered_set<AssetHandle>> GetAssetList(bool recursive);

private:
	// CreatePrefabFromEntity, recording each source's copy in `copies`.
	Entity CopyEntity(Entity entity, bool skipRecursionGuard, bool includeChildren, EntityUUIDMap& copies);
	// Points the references between the recorded copies at the copies.
	void RemapCopies(const EntityUUIDMap& copies);
	// Points the prefab links of the refilled tree at this prefab (see FillFromInstance).
	void RelinkRebuiltEntity(Entity entity, UUID prefab);
	// Places one instance at the sources' mean X and Z, then destroys the sources; false (logged),
	// the sources kept, when the prefab cannot be fetched or instantiated.
	bool ReplaceWithInstance(std::span<Entity> entities);

	Ref<Scene> m_Scene;
	Entity m_RootEntity;
	UUID m_RootEntityID;
};

} // namespace Vorna
