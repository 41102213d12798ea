#pragma once

#include "Vorna/Core/Buffer.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace Vorna {

// Which half of a cooked mesh collider a list holds.
enum class MeshColliderType : uint8_t
{
	Triangle = 0, // the complex half: one triangle mesh per submesh
	Convex = 1    // the simple half: one convex hull per submesh
};

// The outcome of cooking one half of a mesh collider. The mesh collider editor explains each
// value with CookingResultMessage.
enum class ECookingResult : uint32_t
{
	Success = 0,
	ZeroAreaTestFailed = 1,
	PolygonLimitReached = 2,
	LargeTriangle = 3,
	InvalidMesh = 4,
	Failure = 5
};

// The sentence the mesh collider editor shows for a cooking result; empty for Success.
const char* CookingResultMessage(ECookingResult result);

// One cooked submesh. Owns its bytes: copying copies them, and they are freed with the entry.
struct SubmeshColliderData
{
	Buffer ColliderData; // the back end's cooked shape; empty for a skipped submesh
	// The submesh's transform times the collider's ColliderScale matrix; all zeros when skipped.
	glm::mat4 Transform = glm::mat4(0.0f);

	SubmeshColliderData() = default;
	~SubmeshColliderData() { ColliderData.Release(); }
	SubmeshColliderData(const SubmeshColliderData& other) : Transform(other.Transform) { CopyBytes(other.ColliderData); }
	SubmeshColliderData(SubmeshColliderData&& other) noexcept
		: ColliderData(std::exchange(other.ColliderData, Buffer())), Transform(other.Transform) {}
	SubmeshColliderData& operator=(SubmeshColliderData other) noexcept
	{
		std::swap(ColliderData, other.ColliderData);
		Transform = other.Transform;
		return *this;
	}

	// Replaces the bytes with a copy of `bytes`.
	void CopyBytes(const Buffer& bytes)
	{
		ColliderData.Allocate(bytes.Size);
		ColliderData.Write(bytes.Data, bytes.Size);
	}
};

// One half of a cooked mesh collider: an entry per submesh of the mesh, in the mesh's order.
struct MeshColliderData
{
	std::vector<SubmeshColliderData> Submeshes;
	MeshColliderType Type = MeshColliderType::Triangle;
};

// Both halves of a cooked mesh collider.
struct CachedColliderData
{
	MeshColliderData SimpleColliderData;
	MeshColliderData ComplexColliderData;
};

using CookingResults = std::pair<ECookingResult, ECookingResult>; // (simple half, complex half)

} // namespace Vorna
