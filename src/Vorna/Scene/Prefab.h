#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityReferenceRemap.h"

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

	// Used and missing assets of the template entities in every domain; with `recursive`, merged
	// with those of every prefab asset they name, each prefab expanded once however often or
	// circularly it is named. Loads what it follows. Any thread that owns the prefab.
	std::pair<std::unordered_set<AssetHandle>, std::unordered_set<AssetHandle>> GetAssetList(bool recursive);

private:
	// CreatePrefabFromEntity, recording each source's copy in `copies`.
	Entity CopyEntity(Entity entity, bool skipRecursionGuard, bool includeChildren, EntityUUIDMap& copies);
	// Points the references between the recorded copies at the copies.
	void RemapCopies(const EntityUUIDMap& copies);
	// Writes the prefab file of the registry entry for Handle; false (logged) when it cannot.
	bool WriteFile();
	// Places one instance at the sources' mean X and Z, then destroys the sources; false (logged),
	// the sources kept, when the prefab cannot be fetched or instantiated.
	bool ReplaceWithInstance(std::span<Entity> entities);

	Ref<Scene> m_Scene;
	Entity m_RootEntity;
	UUID m_RootEntityID;
};

} // namespace Vorna
