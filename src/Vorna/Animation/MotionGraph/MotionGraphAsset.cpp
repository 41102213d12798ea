#include "Vorna/Animation/MotionGraph/MotionGraphAsset.h"

#include "Vorna/Core/Log.h"

namespace Vorna {

Ref<MotionGraph::MotionGraph> MotionGraphAsset::CreateInstance(UUID mujocoSceneAsset, const mjModel* model, const mjData* data, Ref<MotionGraph::MotionGraph> previous) const
{
	if (!m_Prototype)
		return nullptr;

	if (!model || !data)
	{
		VN_CORE_ERROR_TAG("MotionGraph",
		                  "Failed to instantiate MotionGraph {} on model {}.  If this model is different to the one the graph was originally authored for, please check any nodes with body/site inputs to see if those bodies/sites exist in new model!",
		                  Handle, mujocoSceneAsset);
		return nullptr;
	}

	auto instance = Ref<MotionGraph::MotionGraph>::Create(m_Prototype, mujocoSceneAsset, model, data);
	instance->Init(previous);
	return instance;
}

} // namespace Vorna
