#pragma once

#include "Vorna/Core/Buffer.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// What a Bullet mesh shape is rebuilt from, as the bytes of one ".vmc" record hold it. The
// encoding is our own and checked throughout (Bullet's own serializer trusts what it reads):
//
//   0  4  tag "VBCS"             20  4  kind (0 triangle mesh, 1 convex hull)
//   4  4  version (1)            24  4  point count P
//   8  8  source hash            28  4  index count I (three per triangle; 0 for a hull)
//  16  4  CRC-32 of bytes 20 to the end
//
// followed by P points (3 f32, mesh frame) and I indices (u32). All little-endian.
struct BulletCookedShape
{
	enum class Kind : uint32_t
	{
		TriangleMesh = 0,
		ConvexHull = 1
	};

	Kind ShapeKind = Kind::ConvexHull;
	// Digest of the submesh and collider settings it was cooked from; a mismatch means re-cook.
	uint64_t SourceHash = 0;
	std::vector<glm::vec3> Points;  // m, submesh frame
	std::vector<uint32_t> Indices;  // into Points, three per triangle

	// The encoded bytes, in a new block the caller owns.
	Buffer Encode() const;
	// Decodes `bytes`; false with `error` set for a wrong tag, version, size, checksum, kind, an
	// index past the points or a non-finite point.
	static bool Decode(const Buffer& bytes, BulletCookedShape& shape, std::string& error);
};

} // namespace Vorna
