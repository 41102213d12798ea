#pragma once

#include "Vorna/Animation/Pose.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// The bones of a skinned mesh in an order that lists every parent before its children, with the
// rest pose of each bone relative to its parent. Main thread.
class Skeleton
{
public:
	static constexpr uint32_t NullIndex = 0xFFFFFFFF; // parent of a bone without parent

	// Appends a bone and returns its index. The parent must be NullIndex or an earlier bone
	// (fatal otherwise: the order is what lets callers compose parents first).
	uint32_t AddBone(const std::string& name, uint32_t parentIndex, const BoneTransform& restPose);
	// Replaces every bone with the given arrays, one entry per bone. False, the skeleton
	// unchanged, when their lengths differ or a parent is not NullIndex or an earlier bone.
	bool SetBones(std::vector<std::string> names, std::vector<uint32_t> parents, const std::vector<glm::vec3>& translations,
				  const std::vector<glm::quat>& rotations, const std::vector<float>& scales);

	// The index of the bone named exactly `name`; NullIndex when there is none.
	uint32_t GetBoneIndex(std::string_view name) const;
	uint32_t GetNumBones() const { return static_cast<uint32_t>(m_BoneNames.size()); }
	const std::string& GetBoneName(uint32_t bone) const { return m_BoneNames.at(bone); }
	const std::vector<std::string>& GetBoneNames() const { return m_BoneNames; }
	const std::vector<uint32_t>& GetParentBoneIndices() const { return m_ParentBoneIndices; }
	// The rest pose split by part, in bone order.
	std::vector<glm::vec3> GetRestPoseTranslations() const;
	std::vector<glm::quat> GetRestPoseRotations() const;
	std::vector<float> GetRestPoseScales() const;
	uint32_t GetParentBoneIndex(uint32_t bone) const { return m_ParentBoneIndices.at(bone); }
	// The bone's rest pose relative to its parent.
	const BoneTransform& GetRestPoseTransform(uint32_t bone) const { return m_RestPose.at(bone); }

private:
	std::vector<std::string> m_BoneNames;
	std::vector<uint32_t> m_ParentBoneIndices;
	std::vector<BoneTransform> m_RestPose;
};

} // namespace Vorna
