#include "Vorna/Physics/Decomposition/HullCacheFile.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace Vorna::Decomposition {

namespace {

constexpr float k_Tolerance = 0.0001f;
constexpr uint64_t k_RegionSize = 40;
constexpr uint64_t k_VertexSize = 12;
constexpr uint64_t k_IndexSize = 4;
constexpr uint64_t k_SmallestHullSize = 8; // two counts of zero

// Appends plain values' bytes to a string; the engine runs only on little-endian machines, so
// native order is the file's order.
class ByteAppender
{
public:
	std::string Bytes;

	template<typename T>
	void Put(const T& value)
	{
		static_assert(std::is_trivially_copyable_v<T>);
		Bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
	}

	void PutVec3(const glm::vec3& value)
	{
		Put(value.x);
		Put(value.y);
		Put(value.z);
	}
};

bool Fits(StreamReader& stream, uint64_t count, uint64_t size)
{
	return count <= stream.GetRemainingBytes() / size;
}

bool ReadVec3(StreamReader& stream, glm::vec3& value)
{
	return stream.ReadRaw(value.x) && stream.ReadRaw(value.y) && stream.ReadRaw(value.z);
}

bool ReadSettings(StreamReader& stream, Settings& settings)
{
	uint8_t backend = 0;
	if (!stream.ReadRaw(backend) || backend > uint8_t(Backend::VHACD))
		return false;
	settings.Backend = static_cast<Backend>(backend);
	if (!(stream.ReadRaw(settings.Threshold) && stream.ReadRaw(settings.MaxHulls) && stream.ReadRaw(settings.MaxVerticesPerHull) &&
	      stream.ReadRaw(settings.VoxelResolution) && stream.ReadRaw(settings.Padding) && stream.ReadRaw(settings.MinOccupancy) &&
	      stream.ReadRaw(settings.AutoSubdivisions) && stream.ReadRaw(settings.VHACDMaxVerticesPerHull) && stream.ReadRaw(settings.VolumeErrorPct) &&
	      stream.ReadRaw(settings.MaxRecursionDepth)))
		return false;

	uint32_t regionCount = 0;
	if (!stream.ReadRaw(regionCount) || !Fits(stream, regionCount, k_RegionSize))
		return false;
	settings.DetailRegions.resize(regionCount);
	for (DetailRegion& region : settings.DetailRegions)
	{
		if (!ReadVec3(stream, region.Center) || !ReadVec3(stream, region.HalfExtents) || !ReadVec3(stream, region.Rotation) ||
		    !stream.ReadRaw(region.ResolutionMultiplier))
			return false;
	}
	return true;
}

// Within the tolerance, the tolerance included: a file written from settings typed again by hand
// still matches.
bool Close(float a, float b)
{
	return std::fabs(a - b) <= k_Tolerance;
}

bool CloseVec3(const glm::vec3& a, const glm::vec3& b)
{
	return Close(a.x, b.x) && Close(a.y, b.y) && Close(a.z, b.z);
}

bool StoredSettingsMatch(const Settings& stored, const Settings& wanted)
{
	if (stored.Backend != wanted.Backend || stored.MaxHulls != wanted.MaxHulls || stored.MaxVerticesPerHull != wanted.MaxVerticesPerHull ||
	    stored.AutoSubdivisions != wanted.AutoSubdivisions)
		return false;
	if (!Close(stored.Padding, wanted.Padding) || !Close(stored.MinOccupancy, wanted.MinOccupancy))
		return false;
	if (stored.Backend != Backend::CoACD)
	{
		if (stored.VoxelResolution != wanted.VoxelResolution || stored.VHACDMaxVerticesPerHull != wanted.VHACDMaxVerticesPerHull ||
		    stored.MaxRecursionDepth != wanted.MaxRecursionDepth || !Close(stored.VolumeErrorPct, wanted.VolumeErrorPct))
			return false;
	}
	else if (!Close(stored.Threshold, wanted.Threshold))
	{
		return false;
	}
	if (stored.DetailRegions.size() != wanted.DetailRegions.size())
		return false;
	for (size_t i = 0; i < stored.DetailRegions.size(); ++i)
	{
		const DetailRegion& a = stored.DetailRegions[i];
		const DetailRegion& b = wanted.DetailRegions[i];
		if (!CloseVec3(a.Center, b.Center) || !CloseVec3(a.HalfExtents, b.HalfExtents) || !CloseVec3(a.Rotation, b.Rotation) ||
		    a.ResolutionMultiplier != b.ResolutionMultiplier)
			return false;
	}
	return true;
}

// A hull's lists; its indices must name its own vertices, since the hull goes straight into a
// MuJoCo mesh.
bool ReadHull(StreamReader& stream, ConvexHull& hull)
{
	uint32_t vertexCount = 0;
	if (!stream.ReadRaw(vertexCount) || !Fits(stream, vertexCount, k_VertexSize))
		return false;
	hull.Vertices.resize(vertexCount);
	if (!stream.ReadData(reinterpret_cast<char*>(hull.Vertices.data()), uint64_t(vertexCount) * k_VertexSize))
		return false;

	uint32_t indexCount = 0;
	if (!stream.ReadRaw(indexCount) || !Fits(stream, indexCount, k_IndexSize))
		return false;
	hull.Indices.resize(indexCount);
	if (!stream.ReadData(reinterpret_cast<char*>(hull.Indices.data()), uint64_t(indexCount) * k_IndexSize))
		return false;
	for (uint32_t index : hull.Indices)
	{
		if (index >= vertexCount)
			return false;
	}
	return true;
}

} // namespace

std::string CacheFileName(UUID mesh, uint64_t key)
{
	return fmt::format("{}-{:016x}.mjcch", uint64_t(mesh), key);
}

bool WriteCacheFile(const std::filesystem::path& path, uint64_t key, const Settings& settings, const std::vector<ConvexHull>& hulls)
{
	static_assert(sizeof(glm::vec3) == k_VertexSize);
	ByteAppender file;
	file.Put(k_CacheMagic);
	file.Put(k_CacheVersion);
	file.Put(key);
	file.Put(static_cast<uint8_t>(settings.Backend));
	file.Put(settings.Threshold);
	file.Put(settings.MaxHulls);
	file.Put(settings.MaxVerticesPerHull);
	file.Put(settings.VoxelResolution);
	file.Put(settings.Padding);
	file.Put(settings.MinOccupancy);
	file.Put(settings.AutoSubdivisions);
	file.Put(settings.VHACDMaxVerticesPerHull);
	file.Put(settings.VolumeErrorPct);
	file.Put(settings.MaxRecursionDepth);
	file.Put(static_cast<uint32_t>(settings.DetailRegions.size()));
	for (const DetailRegion& region : settings.DetailRegions)
	{
		file.PutVec3(region.Center);
		file.PutVec3(region.HalfExtents);
		file.PutVec3(region.Rotation);
		file.Put(region.ResolutionMultiplier);
	}
	file.Put(static_cast<uint32_t>(hulls.size()));
	for (const ConvexHull& hull : hulls)
	{
		file.Put(static_cast<uint32_t>(hull.Vertices.size()));
		file.Bytes.append(reinterpret_cast<const char*>(hull.Vertices.data()), hull.Vertices.size() * k_VertexSize);
		file.Put(static_cast<uint32_t>(hull.Indices.size()));
		file.Bytes.append(reinterpret_cast<const char*>(hull.Indices.data()), hull.Indices.size() * k_IndexSize);
	}

	if (const std::error_code error = WriteFileAtomically(path, file.Bytes))
	{
		VN_CORE_ERROR_TAG("Decomposition", "Could not write the hull cache file {}: {}", path.string(), error.message());
		return false;
	}
	return true;
}

bool TryLoadCache(const std::filesystem::path& path, const Settings& wanted, BakeResult& out)
{
	std::error_code error;
	if (!std::filesystem::is_regular_file(path, error))
		return false;
	FileStreamReader stream(path);
	if (!stream.IsStreamGood())
		return false;

	uint32_t magic = 0;
	uint32_t version = 0;
	uint64_t key = 0;
	if (!stream.ReadRaw(magic) || magic != k_CacheMagic || !stream.ReadRaw(version) || version != k_CacheVersion || !stream.ReadRaw(key))
		return false;

	Settings stored;
	if (!ReadSettings(stream, stored) || !StoredSettingsMatch(stored, wanted))
		return false;

	uint32_t hullCount = 0;
	if (!stream.ReadRaw(hullCount) || hullCount == 0 || !Fits(stream, hullCount, k_SmallestHullSize))
		return false;
	std::vector<ConvexHull> hulls(hullCount);
	for (ConvexHull& hull : hulls)
	{
		if (!ReadHull(stream, hull))
			return false;
	}

	out.Hulls = std::move(hulls);
	out.Key = key;
	out.FromCache = true;
	return true;
}

} // namespace Vorna::Decomposition
