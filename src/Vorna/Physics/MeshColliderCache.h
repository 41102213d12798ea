#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Physics/MeshColliderData.h"

#include <map>
#include <unordered_map>

namespace Vorna {

class MeshColliderAsset;
class StaticMesh;

// The cooked data of every mesh collider asset cooked or read from its cache files in this run,
// with optional meshes that draw a collider's simple or complex form and the primitive meshes
// that draw box, sphere and capsule colliders. Entries are found by the collider's mesh, then by
// the collider's handle, or 0 for a memory-only collider (those over one mesh share a slot).
// The physics system owns the one instance. Main thread.
class MeshColliderCache
{
public:
	MeshColliderCache();
	~MeshColliderCache();

	// Makes the three primitive debug meshes (needs an active project's asset manager).
	void Init();
	// Forgets all cooked data and debug meshes; the primitive handles stay.
	void Clear();
	void Rebuild() {}

	// The cooked data of the asset: its own slot, else the shared memory-only slot. Asking for an
	// asset without either is a broken invariant: callers ask Exists first.
	CachedColliderData& GetMeshData(const Ref<MeshColliderAsset>& collider);
	// Whether the asset's own slot (the shared one for a memory-only asset) holds data.
	bool Exists(const Ref<MeshColliderAsset>& collider) const;
	// Replaces the data in the asset's slot.
	void Store(const Ref<MeshColliderAsset>& collider, CachedColliderData data);
	size_t GetEntryCount() const;

	// The mesh drawing the asset's collision form (complex for UseComplexAsSimple, else simple); null when none.
	Ref<StaticMesh> GetDebugStaticMesh(const Ref<MeshColliderAsset>& collider) const;
	void AddSimpleDebugMesh(const Ref<MeshColliderAsset>& collider, const Ref<StaticMesh>& mesh);
	void AddComplexDebugMesh(const Ref<MeshColliderAsset>& collider, const Ref<StaticMesh>& mesh);

	AssetHandle GetBoxDebugMesh() const { return m_BoxDebugMesh; }
	AssetHandle GetSphereDebugMesh() const { return m_SphereDebugMesh; }
	AssetHandle GetCapsuleDebugMesh() const { return m_CapsuleDebugMesh; }

private:
	template<typename T>
	using SlotMap = std::unordered_map<AssetHandle, std::map<AssetHandle, T>>; // mesh → slot → value

	std::unordered_map<AssetHandle, std::map<AssetHandle, CachedColliderData>> m_CookedData;
	SlotMap<Ref<StaticMesh>> m_SimpleDebugStaticMeshes;
	SlotMap<Ref<StaticMesh>> m_ComplexDebugStaticMeshes;
	AssetHandle m_BoxDebugMesh = 0;
	AssetHandle m_SphereDebugMesh = 0;
	AssetHandle m_CapsuleDebugMesh = 0;
};

} // namespace Vorna
