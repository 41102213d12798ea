#include "Vorna/Physics/MeshColliderCache.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshFactory.h"
#include "Vorna/Renderer/StaticMesh.h"

namespace Vorna {

namespace {

bool IsMemoryOnly(const MeshColliderAsset& collider)
{
	Ref<AssetManagerBase> manager = Project::GetAssetManager();
	return manager && manager->GetMemoryAsset(collider.Handle);
}

AssetHandle SlotKey(const MeshColliderAsset& collider)
{
	return IsMemoryOnly(collider) ? AssetHandle(0) : collider.Handle;
}

// The value in the asset's own slot, else in the shared slot 0; null when neither holds one.
template<typename Map>
auto FindSlot(Map& map, const MeshColliderAsset& collider) -> decltype(&map.begin()->second.begin()->second)
{
	auto mesh = map.find(collider.ColliderMesh);
	if (mesh == map.end())
		return nullptr;
	if (auto own = mesh->second.find(collider.Handle); own != mesh->second.end())
		return &own->second;
	if (auto shared = mesh->second.find(AssetHandle(0)); shared != mesh->second.end())
		return &shared->second;
	return nullptr;
}

} // namespace

MeshColliderCache::MeshColliderCache() = default;

MeshColliderCache::~MeshColliderCache() = default;

void MeshColliderCache::Init()
{
	if (!Project::GetAssetManager())
		return;
	m_BoxDebugMesh = MeshFactory::CreateBox(glm::vec3(1.0f));
	// A little larger than the unit shapes, so the overlay is not hidden inside the drawn mesh.
	m_SphereDebugMesh = MeshFactory::CreateSphere(0.502f, 30);
	m_CapsuleDebugMesh = MeshFactory::CreateCapsule(0.502f, 1.0f, MeshFactory::EAxis::Y, 30);
}

void MeshColliderCache::Clear()
{
	m_CookedData.clear();
	m_SimpleDebugStaticMeshes.clear();
	m_ComplexDebugStaticMeshes.clear();
}

CachedColliderData& MeshColliderCache::GetMeshData(const Ref<MeshColliderAsset>& collider)
{
	CachedColliderData* data = FindSlot(m_CookedData, *collider);
	VN_CORE_VERIFY(data, "No cooked data for mesh collider {}", collider->Handle);
	return *data;
}

bool MeshColliderCache::Exists(const Ref<MeshColliderAsset>& collider) const
{
	auto mesh = m_CookedData.find(collider->ColliderMesh);
	return mesh != m_CookedData.end() && mesh->second.contains(SlotKey(*collider));
}

void MeshColliderCache::Store(const Ref<MeshColliderAsset>& collider, CachedColliderData data)
{
	m_CookedData[collider->ColliderMesh][SlotKey(*collider)] = std::move(data);
}

size_t MeshColliderCache::GetEntryCount() const
{
	size_t count = 0;
	for (const auto& [mesh, slots] : m_CookedData)
		count += slots.size();
	return count;
}

Ref<StaticMesh> MeshColliderCache::GetDebugStaticMesh(const Ref<MeshColliderAsset>& collider) const
{
	const auto& map = collider->CollisionComplexity == ECollisionComplexity::UseComplexAsSimple ? m_ComplexDebugStaticMeshes : m_SimpleDebugStaticMeshes;
	const Ref<StaticMesh>* mesh = FindSlot(map, *collider);
	return mesh ? *mesh : nullptr;
}

void MeshColliderCache::AddSimpleDebugMesh(const Ref<MeshColliderAsset>& collider, const Ref<StaticMesh>& mesh)
{
	m_SimpleDebugStaticMeshes[collider->ColliderMesh][SlotKey(*collider)] = mesh;
}

void MeshColliderCache::AddComplexDebugMesh(const Ref<MeshColliderAsset>& collider, const Ref<StaticMesh>& mesh)
{
	m_ComplexDebugStaticMeshes[collider->ColliderMesh][SlotKey(*collider)] = mesh;
}

} // namespace Vorna
