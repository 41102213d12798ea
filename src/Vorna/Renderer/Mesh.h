#pragma once

#include "Vorna/Asset/Asset.h"

namespace Vorna {

// A skinned or node-structured mesh asset over a MeshSource: entering a scene it becomes a tree of
// entities, one per node of the source that draws something or carries a bone. GPU data comes with
// the renderer.
class Mesh : public Asset
{
public:
	explicit Mesh(AssetHandle meshSource) : m_MeshSource(meshSource) {}

	static constexpr AssetType GetStaticType() { return AssetType::Mesh; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	AssetHandle GetMeshSource() const { return m_MeshSource; }

private:
	AssetHandle m_MeshSource;
};

} // namespace Vorna
