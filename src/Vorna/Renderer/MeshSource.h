#pragma once

#include "Vorna/Animation/Skeleton.h"
#include "Vorna/Asset/Asset.h"

#include <memory>

namespace Vorna {

// The imported geometry of a mesh file that Mesh and StaticMesh assets draw from. So far it
// carries the skeleton of a skinned mesh; vertices, submeshes, nodes and materials come with the
// mesh subsystem.
class MeshSource : public Asset
{
public:
	static constexpr AssetType GetStaticType() { return AssetType::MeshSource; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	bool HasSkeleton() const { return m_Skeleton != nullptr; }
	// The skeleton, or null when the mesh has no bones.
	const Skeleton* GetSkeleton() const { return m_Skeleton.get(); }
	void SetSkeleton(std::unique_ptr<Skeleton> skeleton) { m_Skeleton = std::move(skeleton); }

private:
	std::unique_ptr<Skeleton> m_Skeleton;
};

} // namespace Vorna
