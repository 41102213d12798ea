#include "Vorna/Physics/Bullet/BulletCookedShape.h"

#include "Vorna/Core/Hash.h"

#include <cmath>
#include <cstring>

namespace Vorna {

namespace {

constexpr char Tag[4] = { 'V', 'B', 'C', 'S' };
constexpr uint32_t Version = 1;
constexpr size_t HeaderSize = 32;
constexpr size_t ChecksummedFrom = 20;

template<typename T>
T ReadAt(const byte* data, size_t offset)
{
	T value;
	std::memcpy(&value, data + offset, sizeof(T));
	return value;
}

} // namespace

Buffer BulletCookedShape::Encode() const
{
	const size_t pointBytes = Points.size() * sizeof(glm::vec3);
	const size_t indexBytes = Indices.size() * sizeof(uint32_t);
	Buffer bytes;
	bytes.Allocate(HeaderSize + pointBytes + indexBytes);
	const uint32_t kind = uint32_t(ShapeKind);
	const uint32_t pointCount = uint32_t(Points.size());
	const uint32_t indexCount = uint32_t(Indices.size());
	bytes.Write(Tag, 4, 0);
	bytes.Write(&Version, 4, 4);
	bytes.Write(&SourceHash, 8, 8);
	bytes.Write(&kind, 4, 20);
	bytes.Write(&pointCount, 4, 24);
	bytes.Write(&indexCount, 4, 28);
	bytes.Write(Points.data(), pointBytes, HeaderSize);
	bytes.Write(Indices.data(), indexBytes, HeaderSize + pointBytes);
	const uint32_t crc = Hash::CRC32(bytes.Data + ChecksummedFrom, bytes.Size - ChecksummedFrom);
	bytes.Write(&crc, 4, 16);
	return bytes;
}

bool BulletCookedShape::Decode(const Buffer& bytes, BulletCookedShape& shape, std::string& error)
{
	if (!bytes.Data || bytes.Size < HeaderSize || std::memcmp(bytes.Data, Tag, 4) != 0)
	{
		error = "not a cooked Bullet shape";
		return false;
	}
	if (ReadAt<uint32_t>(bytes.Data, 4) != Version)
	{
		error = "unknown cooked shape version";
		return false;
	}
	const uint32_t kind = ReadAt<uint32_t>(bytes.Data, 20);
	const uint64_t pointCount = ReadAt<uint32_t>(bytes.Data, 24);
	const uint64_t indexCount = ReadAt<uint32_t>(bytes.Data, 28);
	if (bytes.Size != HeaderSize + pointCount * sizeof(glm::vec3) + indexCount * sizeof(uint32_t))
	{
		error = "cooked shape size does not match its counts";
		return false;
	}
	if (Hash::CRC32(bytes.Data + ChecksummedFrom, bytes.Size - ChecksummedFrom) != ReadAt<uint32_t>(bytes.Data, 16))
	{
		error = "cooked shape checksum mismatch";
		return false;
	}
	const bool hull = kind == uint32_t(Kind::ConvexHull);
	if (!(hull || kind == uint32_t(Kind::TriangleMesh)) || (hull ? indexCount != 0 || pointCount < 4 : indexCount == 0 || indexCount % 3 != 0))
	{
		error = "malformed cooked shape";
		return false;
	}

	shape.ShapeKind = Kind(kind);
	shape.SourceHash = ReadAt<uint64_t>(bytes.Data, 8);
	shape.Points.resize(pointCount);
	shape.Indices.resize(indexCount);
	std::memcpy(shape.Points.data(), bytes.Data + HeaderSize, pointCount * sizeof(glm::vec3));
	if (indexCount != 0)
		std::memcpy(shape.Indices.data(), bytes.Data + HeaderSize + pointCount * sizeof(glm::vec3), indexCount * sizeof(uint32_t));
	for (const glm::vec3& p : shape.Points)
	{
		if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
		{
			error = "non-finite point in cooked shape";
			return false;
		}
	}
	for (uint32_t index : shape.Indices)
	{
		if (index >= pointCount)
		{
			error = "cooked shape index past its points";
			return false;
		}
	}
	return true;
}

} // namespace Vorna
