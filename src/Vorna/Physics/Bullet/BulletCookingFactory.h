#pragma once

#include "Vorna/Physics/MeshCookingFactory.h"

#include <cstdint>
#include <vector>

namespace Vorna {

class MeshSource;

// Cooks mesh colliders for Bullet: a convex hull per submesh (btConvexHullComputer) for the simple
// half, the submesh's own triangles for the complex half, each record tagged with a digest of its
// source so that an edited mesh or collider scale is cooked again. Main thread.
class BulletCookingFactory : public MeshCookingFactory
{
public:
	using MeshCookingFactory::CookMesh;

	void Init() override {}
	void Shutdown() override {}
	CookingResults CookMesh(const Ref<MeshColliderAsset>& asset, bool invalidateOld = false) override;

	// Cooks one half over the submeshes (indices into the source's submeshes, in order) into `data`.
	static ECookingResult CookConvexMesh(const MeshColliderAsset& asset, const MeshSource& source, const std::vector<uint32_t>& submeshes, MeshColliderData& data);
	static ECookingResult CookTriangleMesh(const MeshColliderAsset& asset, const MeshSource& source, const std::vector<uint32_t>& submeshes, MeshColliderData& data);

	// Number of halves cooked (rather than read back) since the program started; for tests and benchmarks.
	static uint64_t GetCookCount();
};

} // namespace Vorna
