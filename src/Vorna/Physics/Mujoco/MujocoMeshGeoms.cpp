#include "Vorna/Physics/Mujoco/MujocoMeshGeoms.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Decomposition/BuildSettings.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoProxyGeoms.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>
#include <mujoco/mujoco.h>

#include <exception>
#include <string>
#include <vector>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Mujoco";
// MuJoCo's compiler rejects a mesh of fewer vertices, and with it the whole model.
constexpr size_t MinMeshVertices = 4;

// Vertex positions and triangles as MuJoCo's user mesh arrays take them.
struct MeshArrays
{
	std::vector<float> Vertices; // x, y, z per vertex, scaled by the world scale
	std::vector<int> Faces;      // three vertex indices per triangle

	size_t VertexCount() const { return Vertices.size() / 3; }
	void AddVertex(const glm::vec3& position, const glm::vec3& scale)
	{
		Vertices.push_back(position.x * scale.x);
		Vertices.push_back(position.y * scale.y);
		Vertices.push_back(position.z * scale.z);
	}
};

std::string PieceName(const char* prefix, UUID entity, uint32_t index)
{
	return index == 0 ? fmt::format("{}{}", prefix, entity) : fmt::format("{}{}_{}", prefix, entity, index);
}

// Adds a named mesh asset holding `arrays` and a mesh geom using it; nothing when MuJoCo makes no
// mesh asset, so no geom ever names a mesh that is not there.
void AddMeshGeom(mjsBody* body, const GeomContext& context, const MujocoMeshColliderComponent& collider, const MeshArrays& arrays, uint32_t index)
{
	mjsMesh* mesh = mjs_addMesh(context.Spec, nullptr);
	if (!mesh)
		return;
	mjsGeom* geom = mjs_addGeom(body, nullptr);
	if (!geom)
		return;
	ApplyCommonGeomSettings(geom, collider, context);
	geom->type = mjGEOM_MESH;

	const UUID uuid = context.ProxyEntity.GetUUID();
	const std::string meshName = PieceName("pindo_mesh_", uuid, index);
	mjs_setName(mesh->element, meshName.c_str());
	mjs_setString(geom->meshname, meshName.c_str());
	if (!arrays.Vertices.empty())
		mjs_setFloat(mesh->uservert, arrays.Vertices.data(), int(arrays.Vertices.size()));
	if (!arrays.Faces.empty())
		mjs_setInt(mesh->userface, arrays.Faces.data(), int(arrays.Faces.size()));
	mjs_setName(geom->element, PieceName("pindo_geom_", uuid, index).c_str());
}

void AddHullPieces(mjsBody* body, const GeomContext& context, const MujocoMeshColliderComponent& collider,
                   const std::vector<Decomposition::ConvexHull>& hulls)
{
	for (uint32_t i = 0; i < hulls.size(); ++i)
		AddConvexMeshHullGeom(body, context, collider, hulls[i], i);
}

// The record's entry when the editor gathered one (null or not), else the asset manager's answer.
Ref<ConvexHullAsset> FindHullAsset(UUID handle, const MujocoCompileProgress* progress)
{
	if (progress)
	{
		if (const auto it = progress->HullAssets.find(handle); it != progress->HullAssets.end())
			return it->second;
	}
	return AssetManager::GetAsset<ConvexHullAsset>(handle);
}

const Decomposition::PreFetchedMeshData* FindPreFetched(UUID mesh, const MujocoCompileProgress* progress)
{
	if (!progress)
		return nullptr;
	const auto it = progress->PreFetchedMeshes.find(mesh);
	return it == progress->PreFetchedMeshes.end() ? nullptr : &it->second;
}

// Bakes the mesh on this thread, publishing the bake through the compile record when there is one.
// A throwing bake must not end the model build: it counts as a bake without hulls.
Decomposition::BakeResult BakeNow(const GeomContext& context, UUID mesh, const Decomposition::Settings& settings, const std::string& name)
{
	MujocoCompileProgress* progress = context.CompileProgress;
	try
	{
		if (!progress)
			return DecompositionManager::GetOrBake(mesh, settings, nullptr, nullptr);

		progress->BeginConvexBake(name);
		struct EndOfBake
		{
			MujocoCompileProgress* Progress;
			~EndOfBake() { Progress->ConvexBakeActive.store(false); }
		} endOfBake{ progress };
		if (const Decomposition::PreFetchedMeshData* data = FindPreFetched(mesh, progress))
			return DecompositionManager::BakeFromPreFetched(*data, mesh, settings, &progress->ConvexBakeProgress, nullptr);
		return DecompositionManager::GetOrBake(mesh, settings, &progress->ConvexBakeProgress, nullptr);
	}
	catch (const std::exception& error)
	{
		VN_CORE_ERROR_TAG(LogTag, "Convex bake of '{}' failed: {}", name, error.what());
	}
	catch (...)
	{
		VN_CORE_ERROR_TAG(LogTag, "Convex bake of '{}' failed with an unknown error", name);
	}
	return {};
}

// The entity's decomposition, from the cache or baked now; false when it gave no hull.
bool AddDecomposedPieces(mjsBody* body, const GeomContext& context, const MujocoMeshColliderComponent& collider, const std::string& name)
{
	Entity entity = context.ProxyEntity;
	const Decomposition::Settings settings = Decomposition::BuildSettings(
		entity.GetComponent<PhysicsDecompositionComponent>(), entity.GetScene()->GetSettings().MujocoSettings.DecompositionSettings, false);
	VN_CORE_TRACE_TAG(LogTag, "TryAddMeshColliderGeoms: entity='{}', mesh={}, backend={}, threshold={:.4f}, voxelRes={}", name, collider.StaticMesh,
	                  settings.Backend == Decomposition::Backend::CoACD ? "CoACD" : "V-HACD", settings.Threshold, settings.VoxelResolution);

	// With the mesh's data at hand the cache is looked up by the exact key, so a mesh re-imported
	// with other geometry never gets the hulls of its old data.
	const Decomposition::PreFetchedMeshData* data = FindPreFetched(collider.StaticMesh, context.CompileProgress);
	Decomposition::BakeResult result = data ? DecompositionManager::TryLoadCachedExact(*data, collider.StaticMesh, settings)
	                                        : DecompositionManager::TryLoadCached(collider.StaticMesh, settings);
	VN_CORE_TRACE_TAG(LogTag, "TryLoadCached result: fromCache={}, hulls={}", result.FromCache, result.Hulls.size());
	if (!result.FromCache)
	{
		VN_CORE_WARN_TAG(LogTag, "No cached convex mesh collider found for '{}'; baking at runtime.", name);
		result = BakeNow(context, collider.StaticMesh, settings, name);
	}

	if (result.Hulls.empty())
	{
		VN_CORE_WARN_TAG(LogTag, "No convex hulls for '{}' (fromCache={}, isRuntime={}). Falling back to single mesh geom.", name, result.FromCache,
		                 context.IsRuntime);
		return false;
	}
	VN_CORE_TRACE_TAG(LogTag, "Adding {} convex hull geoms for '{}'", result.Hulls.size(), name);
	AddHullPieces(body, context, collider, result.Hulls);
	return true;
}

// The whole mesh as one geom's data. The editor's flattened copy when it gathered one (the asset
// manager belongs to the main thread), else every vertex and triangle of the mesh source.
MeshArrays ReadRawMesh(const GeomContext& context, UUID meshHandle)
{
	MeshArrays arrays;
	if (const Decomposition::PreFetchedMeshData* data = FindPreFetched(meshHandle, context.CompileProgress))
	{
		for (const glm::vec3& position : data->Vertices)
			arrays.AddVertex(position, context.WorldScale);
		for (const Decomposition::Triangle& triangle : data->Triangles)
			arrays.Faces.insert(arrays.Faces.end(), { int(triangle[0]), int(triangle[1]), int(triangle[2]) });
		return arrays;
	}

	const Ref<StaticMesh> mesh = AssetManager::GetAsset<StaticMesh>(meshHandle);
	if (!mesh || !AssetManager::IsAssetHandleValid(mesh->GetMeshSource()))
		return arrays;
	const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource());
	if (!source)
		return arrays;
	for (const Vertex& vertex : source->GetVertices())
		arrays.AddVertex(vertex.Position, context.WorldScale);
	for (const Index& index : source->GetIndices())
		arrays.Faces.insert(arrays.Faces.end(), { int(index.V1), int(index.V2), int(index.V3) });
	return arrays;
}

void AddRawMeshGeom(mjsBody* body, const GeomContext& context, const MujocoMeshColliderComponent& collider, bool meshValid, const std::string& name)
{
	const MeshArrays arrays = meshValid ? ReadRawMesh(context, collider.StaticMesh) : MeshArrays();
	// An empty mesh asset would make MuJoCo reject the whole scene's model; this collider alone is
	// left out instead.
	if (arrays.VertexCount() < MinMeshVertices)
	{
		VN_CORE_WARN_TAG(LogTag, "Entity '{}' has neither a loadable mesh nor convex hulls; its mesh collider adds no geom.", name);
		return;
	}
	if (!context.ProxyEntity.HasComponent<PhysicsDecompositionComponent>())
		VN_CORE_WARN_TAG(LogTag, "Entity '{}' has no PhysicsDecompositionComponent — falling back to single raw mesh geom (MuJoCo will auto-convex-hull).",
		                 name);
	const glm::vec3& scale = context.WorldScale;
	VN_CORE_TRACE_TAG(LogTag, "Configure Mesh Geom with WorldScale: ({0}, {1}, {2})", scale.x, scale.y, scale.z);
	AddMeshGeom(body, context, collider, arrays, 0);
}

} // namespace

void AddConvexMeshHullGeom(mjsBody* body, const GeomContext& context, const MujocoMeshColliderComponent& collider, const Decomposition::ConvexHull& hull,
                           uint32_t index)
{
	MeshArrays arrays;
	arrays.Vertices.reserve(hull.Vertices.size() * 3);
	for (const glm::vec3& vertex : hull.Vertices)
		arrays.AddVertex(vertex, context.WorldScale);
	arrays.Faces.assign(hull.Indices.begin(), hull.Indices.end());
	AddMeshGeom(body, context, collider, arrays, index);
}

void AddMeshColliderGeoms(mjsBody* body, const GeomContext& context, const MujocoMeshColliderComponent& collider)
{
	const Entity entity = context.ProxyEntity;
	const std::string& name = entity.Name();
	const bool meshValid = AssetManager::IsAssetHandleValid(collider.StaticMesh);

	if (AssetManager::IsAssetHandleValid(collider.ConvexHullAsset))
	{
		const Ref<ConvexHullAsset> hulls = FindHullAsset(collider.ConvexHullAsset, context.CompileProgress);
		if (hulls && !hulls->Hulls.empty())
		{
			AddHullPieces(body, context, collider, hulls->Hulls);
			return;
		}
	}
	if (meshValid && entity.HasComponent<PhysicsDecompositionComponent>() && AddDecomposedPieces(body, context, collider, name))
		return;
	AddRawMeshGeom(body, context, collider, meshValid, name);
}

} // namespace Vorna
