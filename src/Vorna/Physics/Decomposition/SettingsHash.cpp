#include "Vorna/Physics/Decomposition/SettingsHash.h"

#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/FlatMeshData.h"

#include <bit>
#include <cmath>

namespace Vorna::Decomposition {

namespace {

constexpr float k_Tolerance = 0.0001f;

uint64_t Bits(float value)
{
	return std::bit_cast<uint32_t>(value);
}

uint64_t Signed(int32_t value)
{
	return static_cast<uint64_t>(static_cast<int64_t>(value));
}

uint64_t HashVec3(const glm::vec3& value)
{
	uint64_t hash = k_HashBasis;
	hash = HashStep(hash, Bits(value.x));
	hash = HashStep(hash, Bits(value.y));
	return HashStep(hash, Bits(value.z));
}

bool Near(float a, float b)
{
	return std::fabs(a - b) < k_Tolerance;
}

bool RegionsIdentical(const DetailRegion& a, const DetailRegion& b)
{
	return a.Center == b.Center && a.HalfExtents == b.HalfExtents && a.Rotation == b.Rotation && a.ResolutionMultiplier == b.ResolutionMultiplier;
}

} // namespace

uint64_t HashSettings(const Settings& settings)
{
	uint64_t hash = k_HashBasis;
	hash = HashStep(hash, static_cast<uint8_t>(settings.Backend));
	hash = HashStep(hash, Signed(settings.MaxHulls));
	hash = HashStep(hash, Signed(settings.MaxVerticesPerHull));
	hash = HashStep(hash, Bits(settings.Padding));
	hash = HashStep(hash, Bits(settings.MinOccupancy));
	hash = HashStep(hash, settings.AutoSubdivisions);
	hash = HashStep(hash, settings.DetailRegions.size());
	for (const DetailRegion& region : settings.DetailRegions)
	{
		hash = HashStep(hash, HashVec3(region.Center));
		hash = HashStep(hash, HashVec3(region.HalfExtents));
		hash = HashStep(hash, HashVec3(region.Rotation));
		hash = HashStep(hash, region.ResolutionMultiplier);
	}
	if (settings.Backend != Backend::CoACD)
	{
		hash = HashStep(hash, settings.VoxelResolution);
		hash = HashStep(hash, settings.VHACDMaxVerticesPerHull);
		hash = HashStep(hash, Bits(settings.VolumeErrorPct));
		hash = HashStep(hash, settings.MaxRecursionDepth);
	}
	else
	{
		hash = HashStep(hash, Bits(settings.Threshold));
	}
	return hash;
}

uint64_t HashMeshData(const FlatMeshData& mesh)
{
	uint64_t hash = k_HashBasis;
	hash = HashStep(hash, mesh.Vertices.size());
	hash = HashStep(hash, mesh.Triangles.size());
	for (const glm::vec3& vertex : mesh.Vertices)
		hash = HashStep(hash, HashVec3(vertex));
	for (const Triangle& triangle : mesh.Triangles)
	{
		for (uint32_t index : triangle.Indices)
			hash = HashStep(hash, index);
	}
	return hash;
}

bool AreSettingsIdentical(const Settings& a, const Settings& b)
{
	if (a.Backend != b.Backend || a.MaxHulls != b.MaxHulls || a.MaxVerticesPerHull != b.MaxVerticesPerHull)
		return false;
	if (!Near(a.Padding, b.Padding) || !Near(a.MinOccupancy, b.MinOccupancy))
		return false;
	if (a.AutoSubdivisions != b.AutoSubdivisions || a.DetailRegions.size() != b.DetailRegions.size())
		return false;
	for (size_t i = 0; i < a.DetailRegions.size(); ++i)
	{
		if (!RegionsIdentical(a.DetailRegions[i], b.DetailRegions[i]))
			return false;
	}
	if (a.Backend != Backend::CoACD)
	{
		return a.VoxelResolution == b.VoxelResolution && a.VHACDMaxVerticesPerHull == b.VHACDMaxVerticesPerHull &&
		       a.MaxRecursionDepth == b.MaxRecursionDepth && Near(a.VolumeErrorPct, b.VolumeErrorPct);
	}
	return Near(a.Threshold, b.Threshold);
}

} // namespace Vorna::Decomposition
