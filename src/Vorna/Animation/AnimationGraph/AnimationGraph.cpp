#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"

namespace Vorna::AnimationGraph {

AnimationGraph::AnimationGraph(UUID mesh, uint32_t boneCount) : m_Mesh(mesh)
{
	m_Pose.NumBones = boneCount;
	m_Pose.BoneTransforms.resize(size_t(boneCount) + 1);
}

void AnimationGraph::Init(const Ref<AnimationGraph>&)
{
	m_Pose.AnimationTime = 0.0f;
	m_Pose.RootMotion = {};
	m_Events.Clear();
}

void AnimationGraph::Process(float seconds)
{
	m_Pose.AnimationTime += seconds;
}

} // namespace Vorna::AnimationGraph
