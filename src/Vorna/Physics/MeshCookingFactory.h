#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/MeshColliderData.h"

#include <filesystem>

namespace Vorna {

class MeshColliderAsset;

// Cooks mesh collider assets into their simple (convex) and complex (triangle) halves, keeps each
// half in a ".vmc" file of the project's cache and records both in the physics system's mesh
// collider cache. The physics back end owns the one factory. Main thread.
class MeshCookingFactory : public RefCounted
{
public:
	// Byte 9 of a ".vmc" file: which encoding its records' bytes use. Files without it are cooked again.
	static constexpr uint8_t FormatTag = 0xB1;
	static constexpr size_t FileHeaderSize = 16;
	static constexpr size_t RecordHeaderSize = 72;

	~MeshCookingFactory() override = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// Cooks both halves of the asset, reusing its cache files unless `invalidateOld`; returns
	// (simple result, complex result). Failures are logged with the tag "Physics".
	virtual CookingResults CookMesh(const Ref<MeshColliderAsset>& asset, bool invalidateOld = false) = 0;
	// The same for the collider asset with this handle; (InvalidMesh, InvalidMesh) when there is none.
	CookingResults CookMesh(UUID colliderHandle, bool invalidateOld = false);

	// Writes the half to `path` through a temporary sibling. On failure logs "Failed to write
	// collider to {path}", empties the half's list and returns false; the old file is untouched.
	static bool SerializeMeshCollider(const std::filesystem::path& path, MeshColliderData& data);
	// Reads a half written by SerializeMeshCollider. False, with `data` emptied, for a file that
	// cannot be read, has another magic or format tag, or is shorter than its records announce.
	static bool DeserializeMeshCollider(const std::filesystem::path& path, MeshColliderData& data);

	// The project's cache directory joined with "Colliders" and "Jolt".
	static std::filesystem::path GetCacheDirectory();
	// "Mesh-<collider handle>-Simple.vmc" and "Mesh-<collider handle>-Complex.vmc" in it.
	static std::filesystem::path GetSimpleColliderPath(UUID colliderHandle);
	static std::filesystem::path GetComplexColliderPath(UUID colliderHandle);
};

} // namespace Vorna
