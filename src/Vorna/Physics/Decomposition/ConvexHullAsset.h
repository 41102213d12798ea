#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Physics/Decomposition/ConvexHull.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"

#include <vector>

namespace Vorna {

// The result of one convex decomposition of a mesh: its hulls, the settings they were baked with
// and the mesh they came from. Stored as a ".vchull" file; MuJoCo colliders use the hulls.
class ConvexHullAsset : public Asset
{
public:
	AssetHandle SourceMesh = 0; // the mesh the hulls were baked from; 0 when none
	Decomposition::Settings Settings;
	std::vector<Decomposition::ConvexHull> Hulls;

	static constexpr AssetType GetStaticType() { return AssetType::ConvexHull; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

} // namespace Vorna
