#pragma once

#include "Vorna/Renderer/MeshGeometry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cstdint>

namespace Vorna {

// The GPU form of a mesh vertex: position and texture coordinate as they are, and the normal,
// tangent and bitangent folded into one unit quaternion (the tangent frame: columns tangent,
// normal x tangent, normal) stored as four signed 16-bit integers x, y, z, w; the sign of w
// carries the handedness of the frame (negative: the bitangent points along -(normal x tangent)).
// Read by the mesh shaders as "a_Position", "a_QTangent" (normalised shorts) and "a_TexCoord".
struct PackedVertex
{
	glm::vec3 Position = { 0.0f, 0.0f, 0.0f }; // object space
	int16_t TangentFrame[4] = { 0, 0, 0, 32767 }; // quaternion x, y, z, w times 32767
	glm::vec2 TexCoord = { 0.0f, 0.0f };

	PackedVertex() = default;
	// Packs a full vertex; a vertex without a usable tangent gets one perpendicular to its normal.
	explicit PackedVertex(const Vertex& vertex);

	// The unit quaternion of a rotation matrix (columns m[0], m[1], m[2]); the identity when the
	// result has zero length.
	static glm::quat MatrixToQuat(const glm::mat3& m);
};

static_assert(sizeof(PackedVertex) == 28, "the mesh vertex layouts read 28-byte vertices");

} // namespace Vorna
