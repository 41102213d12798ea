#include "Vorna/Physics/Bullet/BulletCookingFactory.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Hash.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/ScopedTimer.h"
#include "Vorna/Physics/Bullet/BulletCookedShape.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/MeshColliderCache.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include <LinearMath/btConvexHullComputer.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <optional>

namespace Vorna {

namespace {

std::atomic<uint64_t> s_CookCount = 0;

// A submesh with at most this many vertices is skipped: an empty record keeps its index.
constexpr uint32_t SkippedVertexCount = 2;

bool IsSkipped(const Submesh& submesh) { return submesh.VertexCount <= SkippedVertexCount; }

// The input of one submesh's cooked shape, read with every range checked against the source.
struct SubmeshInput
{
	std::vector<glm::vec3> Points;
	std::vector<uint32_t> Indices; // triangle meshes only, relative to the submesh's first vertex
	glm::mat4 Transform{ 1.0f };
	uint64_t Hash = 0;
};

bool IsFinite(const glm::vec3& v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

uint64_t HashInput(BulletCookedShape::Kind kind, const SubmeshInput& input)
{
	uint64_t hash = Hash::FNV1a64(&kind, sizeof(kind));
	hash = Hash::FNV1a64(&input.Transform, sizeof(input.Transform), hash);
	hash = Hash::FNV1a64(input.Points.data(), input.Points.size() * sizeof(glm::vec3), hash);
	return Hash::FNV1a64(input.Indices.data(), input.Indices.size() * sizeof(uint32_t), hash);
}

// Hulls take the positions of every triangle's corners; triangle meshes the submesh's own
// vertices and its triangles. Nullopt, with the reason, when the submesh reaches outside the source.
std::optional<SubmeshInput> ReadSubmesh(const MeshColliderAsset& asset, const MeshSource& source, const Submesh& submesh, BulletCookedShape::Kind kind, std::string& error)
{
	const std::vector<Vertex>& vertices = source.GetVertices();
	const std::vector<Index>& triangles = source.GetIndices();
	const uint64_t firstTriangle = submesh.BaseIndex / 3;
	const uint64_t triangleCount = submesh.IndexCount / 3;
	if (firstTriangle + triangleCount > triangles.size() || uint64_t(submesh.BaseVertex) + submesh.VertexCount > vertices.size())
	{
		error = "the submesh reaches past the mesh's vertices or triangles";
		return std::nullopt;
	}

	SubmeshInput input;
	input.Transform = submesh.Transform * glm::scale(glm::mat4(1.0f), asset.ColliderScale);
	const bool hull = kind == BulletCookedShape::Kind::ConvexHull;
	if (hull)
		input.Points.reserve(triangleCount * 3);
	else
	{
		input.Points.reserve(submesh.VertexCount);
		for (uint32_t v = 0; v < submesh.VertexCount; ++v)
			input.Points.push_back(vertices[submesh.BaseVertex + v].Position);
		input.Indices.reserve(triangleCount * 3);
	}
	for (uint64_t t = firstTriangle; t < firstTriangle + triangleCount; ++t)
	{
		for (uint32_t k : { triangles[t].V1, triangles[t].V2, triangles[t].V3 })
		{
			if (k >= submesh.VertexCount)
			{
				error = "a triangle names a vertex outside its submesh";
				return std::nullopt;
			}
			if (hull)
				input.Points.push_back(vertices[submesh.BaseVertex + k].Position);
			else
				input.Indices.push_back(k);
		}
	}
	for (const glm::vec3& p : input.Points)
	{
		if (!IsFinite(p))
		{
			error = "the submesh has a non-finite vertex";
			return std::nullopt;
		}
	}
	input.Hash = HashInput(kind, input);
	return input;
}

// The hull's vertices; nullopt, with the reason, when the points span no volume.
std::optional<std::vector<glm::vec3>> ComputeHull(const std::vector<glm::vec3>& points, std::string& error)
{
	if (points.size() < 4)
	{
		error = "a convex hull needs at least 4 points";
		return std::nullopt;
	}
	btConvexHullComputer computer;
	computer.compute(&points[0].x, int(sizeof(glm::vec3)), int(points.size()), 0.0f, 0.0f);
	std::vector<glm::vec3> hull;
	hull.reserve(size_t(computer.vertices.size()));
	for (int i = 0; i < computer.vertices.size(); ++i)
		hull.emplace_back(computer.vertices[i].x(), computer.vertices[i].y(), computer.vertices[i].z());
	if (hull.size() < 4)
	{
		error = "the points span no volume";
		return std::nullopt;
	}

	// Flat point sets give a polygon: find a tetrahedron of noticeable volume or refuse.
	glm::vec3 lo = hull[0], hi = hull[0];
	for (const glm::vec3& p : hull)
	{
		lo = glm::min(lo, p);
		hi = glm::max(hi, p);
	}
	const float tolerance = 1e-5f * std::max(glm::length(hi - lo), 1e-6f);
	const glm::vec3 a = hull[0];
	glm::vec3 b = a;
	for (const glm::vec3& p : hull)
		if (glm::length(p - a) > glm::length(b - a))
			b = p;
	glm::vec3 normal(0.0f);
	for (const glm::vec3& p : hull)
	{
		const glm::vec3 n = glm::cross(b - a, p - a);
		if (glm::length(n) > glm::length(normal))
			normal = n;
	}
	float height = 0.0f;
	if (glm::length(normal) > 0.0f)
	{
		normal = glm::normalize(normal);
		for (const glm::vec3& p : hull)
			height = std::max(height, std::abs(glm::dot(p - a, normal)));
	}
	if (height <= tolerance)
	{
		error = "the points are flat and span no volume";
		return std::nullopt;
	}
	return hull;
}

// Cooks every submesh into `data`; on the first refusal empties the list and stops.
ECookingResult CookHalf(const MeshColliderAsset& asset, const MeshSource& source, const std::vector<uint32_t>& submeshes, MeshColliderData& data, BulletCookedShape::Kind kind)
{
	const bool hull = kind == BulletCookedShape::Kind::ConvexHull;
	data.Submeshes.clear();
	ECookingResult result = ECookingResult::Failure;
	for (uint32_t index : submeshes)
	{
		const Submesh* submesh = index < source.GetSubmeshes().size() ? &source.GetSubmeshes()[index] : nullptr;
		if (submesh && IsSkipped(*submesh))
		{
			data.Submeshes.emplace_back();
			continue;
		}

		std::string error;
		std::optional<SubmeshInput> input;
		if (!submesh)
			error = "the mesh has no submesh " + std::to_string(index);
		else
			input = ReadSubmesh(asset, source, *submesh, kind, error);
		BulletCookedShape shape;
		shape.ShapeKind = kind;
		if (input && hull)
		{
			if (std::optional<std::vector<glm::vec3>> points = ComputeHull(input->Points, error))
				shape.Points = std::move(*points);
			else
				input.reset();
		}
		else if (input)
		{
			if (input->Indices.empty())
			{
				error = "the submesh has no triangles";
				input.reset();
			}
			else
			{
				shape.Points = input->Points;
				shape.Indices = input->Indices;
			}
		}
		if (!input)
		{
			const std::string name = submesh ? submesh->MeshName : std::to_string(index);
			if (hull)
				VN_CORE_ERROR_TAG("Physics", "Failed to cook convex mesh {}. Error: {}", name, error);
			else
				VN_CORE_ERROR_TAG("Physics", "Failed to cook triangle mesh {}. Error: {}", name, error);
			data.Submeshes.clear();
			result = ECookingResult::Failure;
			break;
		}

		shape.SourceHash = input->Hash;
		SubmeshColliderData& entry = data.Submeshes.emplace_back();
		entry.ColliderData = shape.Encode();
		entry.Transform = input->Transform;
		result = ECookingResult::Success;
	}
	data.Type = hull ? MeshColliderType::Convex : MeshColliderType::Triangle;
	return result;
}

// Whether a half read from its file still matches the mesh and the collider's settings: one
// record per submesh, skipped where the submesh is skipped, each decoding to the expected kind
// with the source digest of the submesh as it is now.
bool IsCurrent(const MeshColliderAsset& asset, const MeshSource& source, const std::vector<uint32_t>& submeshes, const MeshColliderData& data, BulletCookedShape::Kind kind)
{
	const MeshColliderType type = kind == BulletCookedShape::Kind::ConvexHull ? MeshColliderType::Convex : MeshColliderType::Triangle;
	if (data.Type != type || data.Submeshes.size() != submeshes.size())
		return false;
	for (size_t i = 0; i < submeshes.size(); ++i)
	{
		if (submeshes[i] >= source.GetSubmeshes().size())
			return false;
		const Submesh& submesh = source.GetSubmeshes()[submeshes[i]];
		const SubmeshColliderData& entry = data.Submeshes[i];
		if (IsSkipped(submesh))
		{
			if (entry.ColliderData.Size != 0)
				return false;
			continue;
		}
		std::string error;
		BulletCookedShape shape;
		if (!BulletCookedShape::Decode(entry.ColliderData, shape, error) || shape.ShapeKind != kind)
			return false;
		const std::optional<SubmeshInput> input = ReadSubmesh(asset, source, submesh, kind, error);
		if (!input || input->Hash != shape.SourceHash || input->Transform != entry.Transform)
			return false;
	}
	return true;
}

ECookingResult ReadOrCookHalf(const MeshColliderAsset& asset, const MeshSource& source, const std::vector<uint32_t>& submeshes, bool invalidateOld,
	const std::filesystem::path& path, MeshColliderData& data, BulletCookedShape::Kind kind)
{
	std::error_code error;
	if (!invalidateOld && std::filesystem::is_regular_file(path, error))
	{
		if (MeshCookingFactory::DeserializeMeshCollider(path, data) && IsCurrent(asset, source, submeshes, data, kind))
			return ECookingResult::Success;
		VN_CORE_INFO_TAG("Physics", "Cooking {} again: the cached file is damaged or out of date", path.filename().string());
	}

	++s_CookCount;
	const bool hull = kind == BulletCookedShape::Kind::ConvexHull;
	const ECookingResult result = hull ? BulletCookingFactory::CookConvexMesh(asset, source, submeshes, data)
									   : BulletCookingFactory::CookTriangleMesh(asset, source, submeshes, data);
	if (result != ECookingResult::Success)
		return result;
	if (!MeshCookingFactory::SerializeMeshCollider(path, data))
	{
		VN_CORE_ERROR_TAG("Physics", hull ? "Failed to cook simple collider mesh, aborting..." : "Failed to cook complex collider mesh, aborting...");
		return ECookingResult::Failure;
	}
	return ECookingResult::Success;
}

} // namespace

uint64_t BulletCookingFactory::GetCookCount()
{
	return s_CookCount;
}

ECookingResult BulletCookingFactory::CookConvexMesh(const MeshColliderAsset& asset, const MeshSource& source, const std::vector<uint32_t>& submeshes, MeshColliderData& data)
{
	return CookHalf(asset, source, submeshes, data, BulletCookedShape::Kind::ConvexHull);
}

ECookingResult BulletCookingFactory::CookTriangleMesh(const MeshColliderAsset& asset, const MeshSource& source, const std::vector<uint32_t>& submeshes, MeshColliderData& data)
{
	return CookHalf(asset, source, submeshes, data, BulletCookedShape::Kind::TriangleMesh);
}

CookingResults BulletCookingFactory::CookMesh(const Ref<MeshColliderAsset>& asset, bool invalidateOld)
{
	ScopedTimer timer("CookingFactory::CookMesh");
	constexpr CookingResults Invalid{ ECookingResult::InvalidMesh, ECookingResult::InvalidMesh };

	if (!asset || !AssetManager::IsAssetHandleValid(asset->Handle))
	{
		VN_CORE_ERROR_TAG("Physics", "Tried to cook mesh collider using an invalid mesh!");
		return Invalid;
	}
	const std::filesystem::path directory = GetCacheDirectory();
	std::error_code error;
	std::filesystem::create_directories(directory, error);

	// Collider meshes are static meshes; skinned meshes have no collider of their own.
	Ref<StaticMesh> mesh = AssetManager::GetAsset<StaticMesh>(asset->ColliderMesh);
	if (!mesh)
	{
		VN_CORE_ERROR_TAG("Physics", "Tried to cook mesh collider using an invalid mesh!");
		return Invalid;
	}
	Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource());
	if (!source)
		return { ECookingResult::Failure, ECookingResult::Failure };

	const std::vector<uint32_t>& submeshes = mesh->GetSubmeshes();
	CachedColliderData data;
	const ECookingResult simple = ReadOrCookHalf(*asset, *source, submeshes, invalidateOld, GetSimpleColliderPath(asset->Handle), data.SimpleColliderData,
		BulletCookedShape::Kind::ConvexHull);
	const ECookingResult complex = ReadOrCookHalf(*asset, *source, submeshes, invalidateOld, GetComplexColliderPath(asset->Handle), data.ComplexColliderData,
		BulletCookedShape::Kind::TriangleMesh);
	if (simple != ECookingResult::Success && complex != ECookingResult::Success)
		return { simple, complex };

	// A failed half is kept empty, so no shape is ever made from it.
	if (simple != ECookingResult::Success)
		data.SimpleColliderData.Submeshes.clear();
	if (complex != ECookingResult::Success)
		data.ComplexColliderData.Submeshes.clear();
	PhysicsSystem::GetMeshCache().Store(asset, std::move(data));
	return { simple, complex };
}

} // namespace Vorna
