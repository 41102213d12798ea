#pragma once

#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Asset/Asset.h"

namespace Vorna {

// A motion graph asset: the graph as edited and, once compiled, the prototype its instances share.
class MotionGraphAsset : public Asset
{
public:
	static constexpr AssetType GetStaticType() { return AssetType::MotionGraph; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// The compiled prototype; null until the graph is compiled.
	const Ref<MotionGraph::Prototype>& GetPrototype() const { return m_Prototype; }
	void SetPrototype(Ref<MotionGraph::Prototype> prototype) { m_Prototype = std::move(prototype); }

	// A new instance bound to the compiled model of the MuJoCo scene asset `mujocoSceneAsset`,
	// initialised with `previous` (may be null). Null when the asset has no compiled prototype;
	// also null, with an error logged, when the model or its data is missing. Main thread, or the
	// thread that compiles a play copy's instances.
	Ref<MotionGraph::MotionGraph> CreateInstance(UUID mujocoSceneAsset, const mjModel* model, const mjData* data, Ref<MotionGraph::MotionGraph> previous) const;

private:
	Ref<MotionGraph::Prototype> m_Prototype;
};

} // namespace Vorna
