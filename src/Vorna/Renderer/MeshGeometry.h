#pragma once

#include "Vorna/Math/AABB.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

class StreamReader;
class StreamWriter;

// The plain geometry records of a mesh source. Vertex, Index, BoneInfluence and BoneInfo are
// copied byte for byte into asset packs, so their layouts are fixed (see the asserts below).

// One vertex of a mesh, in the mesh's own frame. Every vertex begins with its position.
struct Vertex
{
	glm::vec3 Position = { 0.0f, 0.0f, 0.0f }; // metres, object space
	glm::vec3 Normal = { 0.0f, 0.0f, 0.0f };   // unit length, or zero when unknown
	glm::vec3 Tangent = { 0.0f, 0.0f, 0.0f };
	glm::vec3 Binormal = { 0.0f, 0.0f, 0.0f }; // bitangent
	glm::vec2 Texcoord = { 0.0f, 0.0f };       // first texture coordinate set
};

// One triangle: three vertex indices, counted from the base vertex of its submesh.
struct Index
{
	uint32_t V1 = 0;
	uint32_t V2 = 0;
	uint32_t V3 = 0;
};

// Full copies of a triangle's three vertices, for picking on the CPU.
struct Triangle
{
	Vertex V0;
	Vertex V1;
	Vertex V2;
};

// Up to four bones moving one vertex; an unused entry has weight 0. Parallel to the vertex list.
struct BoneInfluence
{
	uint32_t BoneInfoIndices[4] = { 0, 0, 0, 0 }; // into the source's BoneInfo list
	float Weights[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
};

// A bone the influences refer to.
struct BoneInfo
{
	glm::mat4 InverseBindPose = glm::mat4(1.0f); // mesh space to the bone's bind-pose space
	uint32_t BoneIndex = 0;                      // index of the bone in the skeleton
};

static_assert(sizeof(Vertex) == 56 && sizeof(Index) == 12 && sizeof(BoneInfluence) == 32 && sizeof(BoneInfo) == 68,
			  "geometry records are stored byte for byte in asset packs");

// A contiguous range of a mesh source's vertices and triangles drawn as one part.
struct Submesh
{
	uint32_t BaseVertex = 0;
	uint32_t BaseIndex = 0;     // first triangle's first index, counted in single indices
	uint32_t MaterialIndex = 0; // the material slot the part draws with
	uint32_t IndexCount = 0;    // single indices, three per triangle
	uint32_t VertexCount = 0;
	glm::mat4 Transform = glm::mat4(1.0f);      // submesh to mesh root: the node transforms from the root down
	glm::mat4 LocalTransform = glm::mat4(1.0f); // the node's own transform relative to its parent
	AABB BoundingBox{ glm::vec3(0.0f), glm::vec3(0.0f) }; // object space
	std::string NodeName;
	std::string MeshName;
	bool IsRigged = false; // skinned through the bone influences

	// Field by field: the five counts, both matrices, the box (min, max), both names, IsRigged
	// as one byte. The reader leaves the stream failed on a short or damaged record.
	static void Serialize(StreamWriter* stream, const Submesh& submesh);
	static void Deserialize(StreamReader* stream, Submesh& submesh);
};

// One node of a mesh source's node tree; node 0 is the root.
struct MeshNode
{
	static constexpr uint32_t NoParent = 0xFFFFFFFF;

	uint32_t Parent = NoParent;                  // index of the parent node
	std::vector<uint32_t> Children;              // node indices, in order
	std::vector<uint32_t> Submeshes;             // submesh indices drawn at this node, in order
	std::string Name;
	glm::mat4 LocalTransform = glm::mat4(1.0f); // relative to the parent node

	bool IsRoot() const { return Parent == NoParent; }

	// Parent, children, submeshes (counted arrays), name, local transform.
	static void Serialize(StreamWriter* stream, const MeshNode& node);
	static void Deserialize(StreamReader* stream, MeshNode& node);
};

// Which submeshes of its source a mesh draws.
enum class SubmeshMask : uint8_t
{
	All = 0,         // every submesh of the source, in order
	None = 1,        // only the explicitly listed submeshes, in list order
	Selection = None // the older name of None
};

} // namespace Vorna
