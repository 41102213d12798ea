#include "Vorna/Animation/Skeleton.h"

#include "Vorna/Core/Assert.h"

namespace Vorna {

uint32_t Skeleton::GetBoneIndex(std::string_view name) const
{
	for (uint32_t bone = 0; bone < GetNumBones(); ++bone)
	{
		if (m_BoneNames[bone] == name)
			return bone;
	}
	return NullIndex;
}

uint32_t Skeleton::AddBone(const std::string& name, uint32_t parentIndex, const BoneTransform& restPose)
{
	VN_CORE_VERIFY(parentIndex == NullIndex || parentIndex < GetNumBones(), "Bone '{}' must come after its parent", name);
	m_BoneNames.push_back(name);
	m_ParentBoneIndices.push_back(parentIndex);
	m_RestPose.push_back(restPose);
	return GetNumBones() - 1;
}

bool Skeleton::SetBones(std::vector<std::string> names, std::vector<uint32_t> parents, const std::vector<glm::vec3>& translations,
						const std::vector<glm::quat>& rotations, const std::vector<float>& scales)
{
	const size_t count = names.size();
	if (parents.size() != count || translations.size() != count || rotations.size() != count || scales.size() != count)
		return false;
	for (size_t bone = 0; bone < count; ++bone)
	{
		if (parents[bone] != NullIndex && parents[bone] >= bone)
			return false;
	}

	m_BoneNames = std::move(names);
	m_ParentBoneIndices = std::move(parents);
	m_RestPose.resize(count);
	for (size_t bone = 0; bone < count; ++bone)
		m_RestPose[bone] = BoneTransform{ translations[bone], scales[bone], rotations[bone] };
	return true;
}

std::vector<glm::vec3> Skeleton::GetRestPoseTranslations() const
{
	std::vector<glm::vec3> translations;
	translations.reserve(m_RestPose.size());
	for (const BoneTransform& pose : m_RestPose)
		translations.push_back(pose.Translation);
	return translations;
}

std::vector<glm::quat> Skeleton::GetRestPoseRotations() const
{
	std::vector<glm::quat> rotations;
	rotations.reserve(m_RestPose.size());
	for (const BoneTransform& pose : m_RestPose)
		rotations.push_back(pose.Rotation);
	return rotations;
}

std::vector<float> Skeleton::GetRestPoseScales() const
{
	std::vector<float> scales;
	scales.reserve(m_RestPose.size());
	for (const BoneTransform& pose : m_RestPose)
		scales.push_back(pose.Scale);
	return scales;
}

} // namespace Vorna
