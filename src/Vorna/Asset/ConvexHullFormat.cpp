#include "Vorna/Asset/ConvexHullFormat.h"

#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Serialization/StreamReader.h"
#include "Vorna/Serialization/StreamWriter.h"

#include <cstring>

namespace Vorna::ConvexHullFormat {

namespace {

constexpr uint64_t DetailRegionSize = 40;
constexpr uint64_t VertexSize = 12;
constexpr uint64_t IndexSize = 4;
constexpr uint64_t HullCountsSize = 8;

bool WriteVec3(StreamWriter& stream, const glm::vec3& value)
{
	return stream.WriteRaw(value.x) && stream.WriteRaw(value.y) && stream.WriteRaw(value.z);
}

bool ReadVec3(StreamReader& stream, glm::vec3& value)
{
	return stream.ReadRaw(value.x) && stream.ReadRaw(value.y) && stream.ReadRaw(value.z);
}

bool WriteRegion(StreamWriter& stream, const Decomposition::DetailRegion& region)
{
	return WriteVec3(stream, region.Center) && WriteVec3(stream, region.HalfExtents) && WriteVec3(stream, region.Rotation) &&
	       stream.WriteRaw(region.ResolutionMultiplier);
}

bool ReadRegion(StreamReader& stream, Decomposition::DetailRegion& region)
{
	return ReadVec3(stream, region.Center) && ReadVec3(stream, region.HalfExtents) && ReadVec3(stream, region.Rotation) &&
	       stream.ReadRaw(region.ResolutionMultiplier);
}

bool WriteHull(StreamWriter& stream, const Decomposition::ConvexHull& hull)
{
	if (!stream.WriteRaw(uint32_t(hull.Vertices.size())) || !stream.WriteRaw(uint32_t(hull.Indices.size())))
		return false;
	static_assert(sizeof(glm::vec3) == VertexSize);
	return stream.WriteData(reinterpret_cast<const char*>(hull.Vertices.data()), hull.Vertices.size() * VertexSize) &&
	       stream.WriteData(reinterpret_cast<const char*>(hull.Indices.data()), hull.Indices.size() * IndexSize);
}

// True when `count` records of `size` bytes fit in what the stream has left; divides, so a
// hostile count cannot overflow into a small product.
bool Fits(StreamReader& stream, uint64_t count, uint64_t size)
{
	return count <= stream.GetRemainingBytes() / size;
}

bool ReadHull(StreamReader& stream, Decomposition::ConvexHull& hull)
{
	uint32_t vertexCount = 0;
	uint32_t indexCount = 0;
	if (!stream.ReadRaw(vertexCount) || !stream.ReadRaw(indexCount))
		return false;
	if (!Fits(stream, vertexCount, VertexSize) || uint64_t(indexCount) * IndexSize > stream.GetRemainingBytes() - uint64_t(vertexCount) * VertexSize)
		return false;
	hull.Vertices.resize(vertexCount);
	hull.Indices.resize(indexCount);
	return stream.ReadData(reinterpret_cast<char*>(hull.Vertices.data()), uint64_t(vertexCount) * VertexSize) &&
	       stream.ReadData(reinterpret_cast<char*>(hull.Indices.data()), uint64_t(indexCount) * IndexSize);
}

bool ReadMagicAndVersion(StreamReader& stream)
{
	char magic[4] = {};
	uint16_t version = 0;
	return stream.ReadData(magic, sizeof(magic)) && std::memcmp(magic, Magic, sizeof(Magic)) == 0 && stream.ReadRaw(version) && version == Version;
}

} // namespace

bool Write(StreamWriter& stream, const ConvexHullAsset& asset)
{
	const Decomposition::Settings& settings = asset.Settings;
	bool written = stream.WriteData(Magic, sizeof(Magic)) && stream.WriteRaw(Version) && stream.WriteRaw(uint64_t(asset.SourceMesh)) &&
	               stream.WriteRaw(uint8_t(settings.Backend)) && stream.WriteRaw(settings.Threshold) && stream.WriteRaw(settings.MaxHulls) &&
	               stream.WriteRaw(settings.MaxVerticesPerHull) && stream.WriteRaw(settings.VoxelResolution) && stream.WriteRaw(settings.Padding) &&
	               stream.WriteRaw(settings.MinOccupancy) && stream.WriteRaw(settings.AutoSubdivisions);

	written = written && stream.WriteRaw(uint32_t(settings.DetailRegions.size()));
	for (const Decomposition::DetailRegion& region : settings.DetailRegions)
		written = written && WriteRegion(stream, region);

	written = written && stream.WriteRaw(uint32_t(asset.Hulls.size()));
	for (const Decomposition::ConvexHull& hull : asset.Hulls)
		written = written && WriteHull(stream, hull);
	return written;
}

bool ReadSourceMesh(StreamReader& stream, uint64_t& sourceMesh)
{
	return ReadMagicAndVersion(stream) && stream.ReadRaw(sourceMesh);
}

ReadResult Read(StreamReader& stream, ConvexHullAsset& asset)
{
	if (!ReadMagicAndVersion(stream))
		return ReadResult::WrongFormat;

	Decomposition::Settings& settings = asset.Settings;
	uint64_t sourceMesh = 0;
	uint8_t method = 0;
	const bool header = stream.ReadRaw(sourceMesh) && stream.ReadRaw(method) && stream.ReadRaw(settings.Threshold) &&
	                    stream.ReadRaw(settings.MaxHulls) && stream.ReadRaw(settings.MaxVerticesPerHull) && stream.ReadRaw(settings.VoxelResolution) &&
	                    stream.ReadRaw(settings.Padding) && stream.ReadRaw(settings.MinOccupancy) && stream.ReadRaw(settings.AutoSubdivisions);
	if (!header || method > uint8_t(Decomposition::Backend::VHACD))
		return ReadResult::Damaged;
	asset.SourceMesh = sourceMesh;
	settings.Backend = static_cast<Decomposition::Backend>(method);

	uint32_t regionCount = 0;
	if (!stream.ReadRaw(regionCount) || !Fits(stream, regionCount, DetailRegionSize))
		return ReadResult::Damaged;
	settings.DetailRegions.resize(regionCount);
	for (Decomposition::DetailRegion& region : settings.DetailRegions)
	{
		if (!ReadRegion(stream, region))
			return ReadResult::Damaged;
	}

	uint32_t hullCount = 0;
	if (!stream.ReadRaw(hullCount) || !Fits(stream, hullCount, HullCountsSize))
		return ReadResult::Damaged;
	asset.Hulls.resize(hullCount);
	for (Decomposition::ConvexHull& hull : asset.Hulls)
	{
		if (!ReadHull(stream, hull))
			return ReadResult::Damaged;
	}
	return ReadResult::Ok;
}

} // namespace Vorna::ConvexHullFormat
