#include "Vorna/Physics/Decomposition/MeshBake.h"

#include "Vorna/Physics/Decomposition/BakeProgress.h"
#include "Vorna/Physics/Decomposition/CoACDHullBuilder.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/HullCacheFile.h"
#include "Vorna/Physics/Decomposition/HullPostProcess.h"
#include "Vorna/Physics/Decomposition/MeshFlattening.h"
#include "Vorna/Physics/Decomposition/SettingsHash.h"
#include "Vorna/Physics/Decomposition/VHACDHullBuilder.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Vorna::Decomposition {

namespace {

constexpr uint32_t k_MaxGridCells = 8;

bool InRange(const Triangle& triangle, size_t vertexCount)
{
	return triangle[0] < vertexCount && triangle[1] < vertexCount && triangle[2] < vertexCount;
}

glm::vec3 Centroid(const FlatMeshData& flat, const Triangle& triangle)
{
	return (flat.Vertices[triangle[0]] + flat.Vertices[triangle[1]] + flat.Vertices[triangle[2]]) * 0.33333334f;
}

FlatMeshData MakePiece(const FlatMeshData& flat, std::vector<Triangle> triangles)
{
	FlatMeshData piece;
	piece.Vertices = flat.Vertices;
	piece.Triangles = std::move(triangles);
	return StripUnreferencedVertices(piece);
}

void KeepFirst(std::vector<ConvexHull>& hulls, uint32_t cap)
{
	if (hulls.size() > cap)
		hulls.resize(cap);
}

void Append(std::vector<ConvexHull>& hulls, std::vector<ConvexHull>&& more)
{
	hulls.insert(hulls.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

uint32_t CellCoordinate(float offset, float cellSize, uint32_t n)
{
	const float cell = offset / cellSize;
	// Negative values and NaN become cell 0.
	const uint32_t truncated = cell > 0.0f ? (cell >= 4294967296.0f ? UINT32_MAX : uint32_t(cell)) : 0u;
	return std::min(truncated, n - 1);
}

std::vector<ConvexHull> BuildGridSplit(const FlatMeshData& flat, const Settings& settings, BakeProgress* progress, const std::atomic<bool>* cancel,
                                       const HullBuilder& builder)
{
	const uint32_t n = std::min(settings.AutoSubdivisions, k_MaxGridCells);
	glm::vec3 low(0.0f);
	glm::vec3 high(0.0f);
	if (!flat.Vertices.empty())
	{
		low = high = flat.Vertices.front();
		for (const glm::vec3& vertex : flat.Vertices)
		{
			low = glm::min(low, vertex);
			high = glm::max(high, vertex);
		}
	}
	const glm::vec3 extents = high - low;
	const float largest = std::max({ extents.x, extents.y, extents.z });
	const float margin = std::max(largest * 0.000001f, 0.000001f);
	const glm::vec3 cellSize = (high + margin - low) / float(n);

	std::vector<std::vector<Triangle>> cells(size_t(n) * n * n);
	for (const Triangle& triangle : flat.Triangles)
	{
		if (IsCancelled(cancel))
			return {};
		if (!InRange(triangle, flat.Vertices.size()))
			continue;
		const glm::vec3 offset = Centroid(flat, triangle) - low;
		const uint32_t x = CellCoordinate(offset.x, cellSize.x, n);
		const uint32_t y = CellCoordinate(offset.y, cellSize.y, n);
		const uint32_t z = CellCoordinate(offset.z, cellSize.z, n);
		cells[x + n * (y + n * z)].push_back(triangle);
	}

	uint32_t filled = 0;
	for (const std::vector<Triangle>& cell : cells)
	{
		if (IsCancelled(cancel))
			return {};
		filled += cell.empty() ? 0 : 1;
	}

	Settings pieceSettings = settings;
	pieceSettings.AutoSubdivisions = 1;
	const uint32_t cap = SplitHullCap(settings);
	std::vector<ConvexHull> hulls;
	uint32_t pass = 0;
	for (std::vector<Triangle>& cell : cells)
	{
		if (IsCancelled(cancel))
			return {};
		if (cell.empty())
			continue;
		if (hulls.size() >= cap)
			break;
		Append(hulls, builder(MakePiece(flat, std::move(cell)), pieceSettings, progress, cancel, pass++, filled));
	}
	KeepFirst(hulls, cap);
	return hulls;
}

// The rotation whose columns are the box's axes, from Euler angles in radians.
glm::mat3 RegionRotation(const glm::vec3& euler)
{
	const float cx = std::cos(euler.x * 0.5f), sx = std::sin(euler.x * 0.5f);
	const float cy = std::cos(euler.y * 0.5f), sy = std::sin(euler.y * 0.5f);
	const float cz = std::cos(euler.z * 0.5f), sz = std::sin(euler.z * 0.5f);
	const float w = cx * cy * cz + sx * sy * sz;
	const float x = sx * cy * cz - cx * sy * sz;
	const float y = cx * sy * cz + sx * cy * sz;
	const float z = cx * cy * sz - sx * sy * cz;
	glm::mat3 r;
	r[0] = { 1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y) };
	r[1] = { 2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x) };
	r[2] = { 2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y) };
	return r;
}

struct PreparedRegion
{
	glm::vec3 Center;
	glm::vec3 HalfExtents;
	glm::mat3 Rotation;
};

Settings RegionSettings(const Settings& settings, const DetailRegion& region)
{
	Settings pieceSettings = settings;
	pieceSettings.AutoSubdivisions = 1;
	const uint32_t multiplier = std::clamp(region.ResolutionMultiplier, 1u, 16u);
	if (settings.Backend == Backend::CoACD)
	{
		pieceSettings.Threshold = settings.Threshold / float(multiplier);
		if (pieceSettings.Threshold < 0.01f)
			pieceSettings.Threshold = 0.01f;
		if (pieceSettings.Threshold > 1.0f)
			pieceSettings.Threshold = 1.0f;
	}
	else
	{
		const uint32_t voxels = settings.VoxelResolution * multiplier;
		pieceSettings.VoxelResolution = std::clamp(voxels, 100000u, 64000000u);
	}
	return pieceSettings;
}

std::vector<ConvexHull> BuildRegionSplit(const FlatMeshData& flat, const Settings& settings, BakeProgress* progress, const std::atomic<bool>* cancel,
                                         const HullBuilder& builder)
{
	if (flat.Vertices.empty() || flat.Triangles.empty())
		return {};

	std::vector<PreparedRegion> regions;
	regions.reserve(settings.DetailRegions.size());
	for (const DetailRegion& region : settings.DetailRegions)
	{
		if (IsCancelled(cancel))
			return {};
		regions.push_back({ region.Center, glm::max(region.HalfExtents, glm::vec3(0.0f)), RegionRotation(region.Rotation) });
	}

	std::vector<Triangle> rest;
	std::vector<std::vector<Triangle>> inside(regions.size());
	for (const Triangle& triangle : flat.Triangles)
	{
		if (!InRange(triangle, flat.Vertices.size()))
		{
			rest.push_back(triangle);
			continue;
		}
		const glm::vec3 centroid = Centroid(flat, triangle);
		size_t chosen = regions.size();
		float chosenDistance = 0.0f;
		for (size_t i = 0; i < regions.size(); ++i)
		{
			const PreparedRegion& region = regions[i];
			const glm::vec3& half = region.HalfExtents;
			if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f))
				continue;
			const glm::vec3 local = glm::transpose(region.Rotation) * (centroid - region.Center);
			if (std::fabs(local.x) > half.x || std::fabs(local.y) > half.y || std::fabs(local.z) > half.z)
				continue;
			const float distance = glm::dot(local, local);
			if (chosen == regions.size() || distance < chosenDistance)
			{
				chosen = i;
				chosenDistance = distance;
			}
		}
		if (chosen == regions.size())
			rest.push_back(triangle);
		else
			inside[chosen].push_back(triangle);
	}

	const uint32_t passCount = uint32_t(regions.size()) + 1;
	const uint32_t cap = SplitHullCap(settings);
	std::vector<ConvexHull> hulls;
	if (!rest.empty())
		hulls = builder(MakePiece(flat, std::move(rest)), settings, progress, cancel, 0, passCount);
	for (size_t i = 0; i < regions.size(); ++i)
	{
		if (inside[i].empty())
			continue;
		if (hulls.size() >= cap)
			break;
		Append(hulls, builder(MakePiece(flat, std::move(inside[i])), RegionSettings(settings, settings.DetailRegions[i]), progress, cancel,
		                      uint32_t(i) + 1, passCount));
	}
	KeepFirst(hulls, cap);
	return hulls;
}

float SecondsSince(std::chrono::steady_clock::time_point start)
{
	return float(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count()) / 1e9f;
}

} // namespace

std::vector<ConvexHull> BuildHullsForBackend(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress,
                                             const std::atomic<bool>* cancel, uint32_t passIndex, uint32_t passCount)
{
	if (settings.Backend == Backend::CoACD)
		return BuildCoACDHulls(piece, settings, progress, cancel, passIndex, passCount);
	return BuildVHACDHulls(piece, settings, progress, cancel, passIndex, passCount);
}

uint32_t SplitHullCap(const Settings& settings)
{
	return settings.MaxHulls > 0 ? std::min(uint32_t(settings.MaxHulls), 4096u) : 2048u;
}

std::vector<ConvexHull> BuildHullsWithDetail(const FlatMeshData& flat, const Settings& settings, BakeProgress* progress,
                                             const std::atomic<bool>* cancel, const HullBuilder& builder)
{
	if (settings.AutoSubdivisions >= 2)
		return BuildGridSplit(flat, settings, progress, cancel, builder);
	if (settings.DetailRegions.empty())
		return builder(flat, settings, progress, cancel, 0, 1);
	return BuildRegionSplit(flat, settings, progress, cancel, builder);
}

BakeResult BakeInternal(const FlatMeshData& flat, UUID mesh, const Settings& settings, BakeProgress* progress, const std::atomic<bool>* cancel,
                        const HullBuilder& builder)
{
	BakeResult result;
	if (IsCancelled(cancel))
		return result;
	const auto start = std::chrono::steady_clock::now();

	const uint64_t key = MakeCacheKey(HashSettings(settings), HashMeshData(flat));
	const std::filesystem::path path = DecompositionManager::GetCacheDirectory() / CacheFileName(mesh, key);
	if (settings.UseCache && !settings.ForceRebake)
	{
		BakeResult cached;
		if (TryLoadCache(path, settings, cached) && cached.Key == key)
		{
			if (progress)
				progress->Fraction = 1.0f;
			cached.Seconds = SecondsSince(start);
			return cached;
		}
	}
	if (IsCancelled(cancel))
		return result;

	result.Hulls = BuildHullsWithDetail(flat, settings, progress, cancel, builder);
	result.Key = key;
	result.FromCache = false;
	if (IsCancelled(cancel))
		return result;

	if (settings.UseCache && !result.Hulls.empty())
		WriteCacheFile(path, key, settings, result.Hulls);
	if (progress)
		progress->Fraction = 1.0f;
	result.Seconds = SecondsSince(start);
	return result;
}

} // namespace Vorna::Decomposition
