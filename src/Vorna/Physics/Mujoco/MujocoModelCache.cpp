#include "Vorna/Physics/Mujoco/MujocoModelCache.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoProxySelection.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fmt/format.h>
#include <mujoco/mujoco.h>

#include <cstring>
#include <string>
#include <type_traits>

namespace Vorna {

namespace {

constexpr uint64_t FnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t FnvPrime = 1099511628211ull;
// Leads the key, so a change of the key's layout never meets files of an older layout.
constexpr uint64_t KeyLayout = 5;
// Stands in for a collider's body and geom ids (both -1): the ids a build writes back never
// reach the key.
constexpr uint8_t UnassignedIds[8] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

// FNV-1a folding: a whole 64-bit word in one step, or a field's bytes one by one as they lie in
// memory (little-endian numbers, floats as their bits), fields back to back without padding.
class KeyHasher
{
public:
	explicit KeyHasher(uint64_t state) : m_State(state) {}

	void Word(uint64_t value) { m_State = (m_State ^ value) * FnvPrime; }

	void Bytes(const void* data, size_t size)
	{
		const auto* bytes = static_cast<const uint8_t*>(data);
		uint64_t state = m_State;
		for (size_t i = 0; i < size; ++i)
			state = (state ^ bytes[i]) * FnvPrime;
		m_State = state;
	}

	template<typename... T>
	void Fields(const T&... values)
	{
		static_assert((std::is_trivially_copyable_v<T> && ...));
		(Bytes(&values, sizeof(T)), ...);
	}

	void Text(const std::string& text) { Bytes(text.data(), text.size()); }

	uint64_t& State() { return m_State; }

private:
	uint64_t m_State;
};

// The entity and each ancestor: identity and local transform (its Euler angles, not the quaternion).
void MixPlacement(KeyHasher& hasher, const Entity& entity)
{
	for (Entity ancestor = entity; ancestor; ancestor = ancestor.GetParent())
	{
		hasher.Word(ancestor.GetUUID());
		if (const TransformComponent* transform = ancestor.TryGetComponent<TransformComponent>())
			hasher.Fields(transform->Translation, transform->GetRotationEuler(), transform->Scale);
	}
}

void MixJoint(KeyHasher& hasher, const MujocoJointComponent& joint)
{
	hasher.Fields(joint.Type, joint.Position, joint.Axis, joint.Limited, joint.LimitMin, joint.LimitMax, joint.Stiffness, joint.Damping, joint.Armature);
}

void MixCollider(KeyHasher& hasher, const MujocoBoxColliderComponent& box)
{
	hasher.Fields(box.Density, box.HalfExtents, box.Friction, box.Contype, box.Conaffinity, box.Condim, UnassignedIds);
}

void MixCollider(KeyHasher& hasher, const MujocoSphereColliderComponent& sphere)
{
	hasher.Fields(sphere.Density, sphere.Radius, sphere.Friction, sphere.Contype, sphere.Conaffinity, sphere.Condim, UnassignedIds);
}

template<typename TRound>
void MixRoundCollider(KeyHasher& hasher, const TRound& round)
{
	hasher.Fields(round.Density, round.Radius, round.HalfHeight, round.Friction, round.Contype, round.Conaffinity, round.Condim, UnassignedIds);
}

void MixMeshCollider(KeyHasher& hasher, const MujocoMeshColliderComponent& mesh, const PhysicsDecompositionComponent* decomposition)
{
	hasher.Word(mesh.StaticMesh);
	hasher.Word(mesh.ConvexHullAsset);
	hasher.Fields(mesh.Density, mesh.Friction, mesh.Contype, mesh.Conaffinity, mesh.Condim);
	if (decomposition)
	{
		const PhysicsDecompositionComponent& d = *decomposition;
		hasher.Fields(d.ConvexBackendOverride, d.ConvexBackend, d.ConvexMaxHulls, d.ConvexMaxVerticesPerHull, d.ConvexPadding, d.ConvexMinOccupancy,
		              d.ConvexAutoSubdivisions, d.ConvexThreshold, d.ConvexVoxelResolution);
	}
}

void MixProxy(KeyHasher& hasher, const Entity& proxy)
{
	MixPlacement(hasher, proxy);
	if (const auto* joint = proxy.TryGetComponent<MujocoJointComponent>())
		MixJoint(hasher, *joint);
	if (const auto* box = proxy.TryGetComponent<MujocoBoxColliderComponent>())
		MixCollider(hasher, *box);
	if (const auto* sphere = proxy.TryGetComponent<MujocoSphereColliderComponent>())
		MixCollider(hasher, *sphere);
	if (const auto* capsule = proxy.TryGetComponent<MujocoCapsuleColliderComponent>())
		MixRoundCollider(hasher, *capsule);
	if (const auto* cylinder = proxy.TryGetComponent<MujocoCylinderColliderComponent>())
		MixRoundCollider(hasher, *cylinder);
	if (const auto* mesh = proxy.TryGetComponent<MujocoMeshColliderComponent>())
		MixMeshCollider(hasher, *mesh, proxy.TryGetComponent<PhysicsDecompositionComponent>());
}

void MixEquality(KeyHasher& hasher, const Entity& entity)
{
	const MujocoEqualityComponent& e = entity.GetComponent<MujocoEqualityComponent>();
	hasher.Word(entity.GetUUID());
	hasher.Fields(e.Type, e.Active);
	hasher.Word(e.Body2Entity);
	hasher.Word(e.Joint2Entity);
	const glm::quat& q = e.RelPoseOrientation;
	hasher.Fields(e.Anchor, e.RelPosePosition, q.x, q.y, q.z, q.w, e.TorqueScale, e.PolyCoef, e.SolRef, e.SolImp);
	hasher.Text(e.Tendon1Name);
	hasher.Text(e.Tendon2Name);
}

// FNV-1a of the file behind an asset handle; 0 when the project's registry names no file for it.
uint64_t HashAssetFile(UUID handle)
{
	const Ref<EditorAssetManager> manager = handle != 0 ? Project::GetEditorAssetManager() : nullptr;
	if (!manager)
		return 0;
	const AssetMetadata metadata = manager->GetMetadata(handle);
	if (!metadata.IsValid())
		return 0;
	Buffer bytes = FileSystem::ReadBytes(manager->GetFileSystemPath(metadata));
	KeyHasher hasher(FnvOffsetBasis);
	hasher.Bytes(bytes.Data, bytes.Size);
	bytes.Release();
	return hasher.State();
}

// What a mesh collider's geoms are made from: a re-bake that rewrites the hull asset in place, or
// a changed mesh, changes the model without changing any handle.
void MixMeshSource(KeyHasher& hasher, const Entity& proxy)
{
	const MujocoMeshColliderComponent& mesh = proxy.GetComponent<MujocoMeshColliderComponent>();
	hasher.Word(proxy.GetUUID());
	const auto* decomposition = proxy.TryGetComponent<PhysicsDecompositionComponent>();
	hasher.Word(decomposition ? decomposition->ConvexDetailRegions.size() : 0);
	if (decomposition)
	{
		for (const Decomposition::DetailRegion& region : decomposition->ConvexDetailRegions)
			hasher.Fields(region.Center, region.HalfExtents, region.Rotation, region.ResolutionMultiplier);
	}
	uint64_t source = HashAssetFile(mesh.ConvexHullAsset);
	if (source == 0)
		source = HashAssetFile(mesh.StaticMesh);
	hasher.Word(source);
}

} // namespace

uint64_t ComputeMujocoModelCacheKey(const MujocoProxySelection& selection, UUID assetHandle, const MujocoSceneAsset& asset,
                                    const glm::vec3& rootTranslation)
{
	KeyHasher hasher(FnvOffsetBasis);
	hasher.Word(KeyLayout);
	hasher.Word(uint64_t(int64_t(mj_version())));
	hasher.Word(assetHandle);
	asset.HashContent(hasher.State());
	hasher.Word(asset.GetConvertZUpToYUp() ? 1 : 0);

	for (const Entity& proxy : selection.GetProxies())
		MixProxy(hasher, proxy);
	for (const Entity& equality : selection.GetEqualities())
		MixEquality(hasher, equality);

	// The proxies' poses are taken relative to the root, so moving it moves them in the model.
	hasher.Fields(rootTranslation);
	for (const Entity& proxy : selection.GetProxies())
	{
		if (proxy.HasComponent<MujocoMeshColliderComponent>())
			MixMeshSource(hasher, proxy);
	}
	return hasher.State();
}

std::optional<std::filesystem::path> GetMujocoModelCachePath(UUID assetHandle, uint64_t key)
{
	const Ref<Project> project = Project::GetActive();
	if (!project || project->GetConfig().ProjectDirectory.empty())
	{
		EditorAppLog::Error("The MuJoCo model cache needs a project folder; building the model without the cache");
		return std::nullopt;
	}

	const std::filesystem::path folder = Project::GetCacheDirectory() / "Mujoco" / "Models";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error)
	{
		EditorAppLog::Error("Cannot create the MuJoCo model cache folder '{0}': {1}; building the model without the cache", folder.string(), error.message());
		return std::nullopt;
	}
	return folder / fmt::format("{}-{:016x}.mjb", uint64_t(assetHandle), key);
}

mjModel* LoadCachedMujocoModel(const std::filesystem::path& path)
{
	// MuJoCo warns about a file it cannot open; a missing file is an ordinary miss.
	if (!FileSystem::Exists(path))
		return nullptr;
	return mj_loadModel(path.string().c_str(), nullptr);
}

bool SaveCachedMujocoModel(const mjModel* model, const std::filesystem::path& path)
{
	std::string bytes(static_cast<size_t>(mj_sizeModel(model)), '\0');
	mj_saveModel(model, nullptr, bytes.data(), static_cast<int>(bytes.size()));
	if (const std::error_code error = WriteFileAtomically(path, bytes, MissingFolders::Fail))
	{
		EditorAppLog::Error("Failed to write the MuJoCo model cache file '{0}': {1}", path.string(), error.message());
		return false;
	}
	return true;
}

} // namespace Vorna
