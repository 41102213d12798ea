#include "Vorna/Animation/Skeleton.h"

#include "Vorna/Core/Assert.h"

namespace Vorna {

uint32_t Skeleton::AddBone(const std::string& name, uint32_t parentIndex, const BoneTransform& restPose)
{
	VN_CORE_VERIFY(parentIndex == NullIndex || parentIndex < GetNumBones(), "Bone '{}' must come after its parent", name);
	m_BoneNames.push_back(name);
	m_ParentBoneIndices.push_back(parentIndex);
	m_RestPose.push_back(restPose);
	return GetNumBones() - 1;
}

} // namespace Vorna
