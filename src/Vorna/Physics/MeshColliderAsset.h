#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Physics/PhysicsTypes.h"

namespace Vorna {

// A collision mesh: the mesh it is made from and how its simple and complex shapes stand in for
// each other. Cooking it into physics shapes comes with the physics back end.
class MeshColliderAsset : public Asset
{
public:
	AssetHandle ColliderMesh = 0; // the mesh or static mesh the collider is made from
	ECollisionComplexity CollisionComplexity = ECollisionComplexity::Default;

	static constexpr AssetType GetStaticType() { return AssetType::MeshCollider; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

} // namespace Vorna
