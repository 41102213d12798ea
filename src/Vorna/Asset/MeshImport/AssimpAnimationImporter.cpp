#include "Vorna/Asset/MeshImport/AssimpAnimationImporter.h"

#include "Vorna/Asset/MeshImport/AssimpMatrix.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Math/Math.h"

#include <assimp/scene.h>

#include <cmath>
#include <set>

namespace Vorna::AssimpAnimationImporter {

namespace {

constexpr float KeyTolerance = 1e-5f;

bool Differs(const aiVector3D& a, const aiVector3D& b)
{
	return std::abs(a.x - b.x) > KeyTolerance || std::abs(a.y - b.y) > KeyTolerance || std::abs(a.z - b.z) > KeyTolerance;
}

bool Differs(const aiQuaternion& a, const aiQuaternion& b)
{
	return std::abs(a.w - b.w) > KeyTolerance || std::abs(a.x - b.x) > KeyTolerance || std::abs(a.y - b.y) > KeyTolerance ||
		   std::abs(a.z - b.z) > KeyTolerance;
}

const aiNode* FindNode(const aiScene& scene, const aiString& name)
{
	if (!scene.mRootNode)
		return nullptr;
	return scene.mRootNode->mName == name ? scene.mRootNode : scene.mRootNode->FindNode(name);
}

// A channel whose every key reproduces the node's own transform does not make the node a bone.
bool ChannelMovesNode(const aiNodeAnim& channel, const aiNode& node)
{
	aiVector3D scaling;
	aiQuaternion rotation;
	aiVector3D position;
	node.mTransformation.Decompose(scaling, rotation, position);
	for (unsigned key = 0; key < channel.mNumPositionKeys; ++key)
		if (Differs(channel.mPositionKeys[key].mValue, position))
			return true;
	for (unsigned key = 0; key < channel.mNumRotationKeys; ++key)
		if (Differs(channel.mRotationKeys[key].mValue, rotation))
			return true;
	for (unsigned key = 0; key < channel.mNumScalingKeys; ++key)
		if (Differs(channel.mScalingKeys[key].mValue, scaling))
			return true;
	return false;
}

// Names view the scene's own strings, which outlive the hierarchy.
class BoneHierarchy
{
public:
	explicit BoneHierarchy(const aiScene& scene) : m_Scene(scene) {}

	std::unique_ptr<Skeleton> CreateSkeleton()
	{
		ExtractBones();
		if (m_Bones.empty() || !m_Scene.mRootNode)
			return nullptr;
		auto skeleton = std::make_unique<Skeleton>();
		TraverseNode(*m_Scene.mRootNode, *skeleton);
		if (skeleton->GetNumBones() == 0)
			return nullptr;
		return skeleton;
	}

private:
	void ExtractBones()
	{
		for (unsigned mesh = 0; mesh < m_Scene.mNumMeshes; ++mesh)
		{
			const aiMesh& source = *m_Scene.mMeshes[mesh];
			for (unsigned bone = 0; bone < source.mNumBones; ++bone)
				m_Bones.emplace(source.mBones[bone]->mName.C_Str(), source.mBones[bone]->mName.length);
		}
		for (unsigned animation = 0; animation < m_Scene.mNumAnimations; ++animation)
		{
			const aiAnimation& clip = *m_Scene.mAnimations[animation];
			for (unsigned channel = 0; channel < clip.mNumChannels; ++channel)
			{
				const aiNodeAnim& track = *clip.mChannels[channel];
				if (track.mNumPositionKeys + track.mNumRotationKeys + track.mNumScalingKeys == 0)
					continue;
				const aiNode* node = FindNode(m_Scene, track.mNodeName);
				if (node && ChannelMovesNode(track, *node))
					m_Bones.emplace(node->mName.C_Str(), node->mName.length);
			}
		}
	}

	bool IsBone(const aiNode& node) const { return m_Bones.contains(std::string_view(node.mName.C_Str(), node.mName.length)); }

	bool NodeContainsBone(const aiNode& node) const
	{
		if (IsBone(node))
			return true;
		for (unsigned child = 0; child < node.mNumChildren; ++child)
			if (NodeContainsBone(*node.mChildren[child]))
				return true;
		return false;
	}

	void TraverseNode(const aiNode& node, Skeleton& skeleton)
	{
		uint32_t childrenWithBones = 0;
		for (unsigned child = 0; child < node.mNumChildren; ++child)
			childrenWithBones += NodeContainsBone(*node.mChildren[child]) ? 1 : 0;
		if (IsBone(node) || childrenWithBones > 1)
		{
			TraverseBone(node, skeleton, Skeleton::NullIndex);
			return;
		}
		for (unsigned child = 0; child < node.mNumChildren; ++child)
			TraverseNode(*node.mChildren[child], skeleton);
	}

	void TraverseBone(const aiNode& node, Skeleton& skeleton, uint32_t parent)
	{
		glm::vec3 translation(0.0f);
		glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
		glm::vec3 scale(1.0f);
		Math::DecomposeTransform(Utils::Mat4FromAIMatrix4x4(node.mTransformation), translation, rotation, scale);
		if (std::abs(scale.x - scale.y) > KeyTolerance || std::abs(scale.x - scale.z) > KeyTolerance)
		{
			VN_CORE_WARN_TAG("Animation", "Bone '{}' has non-uniform scale ({}, {}, {}). This is not supported by the animation system, and will result in incorrect animations!",
							 node.mName.C_Str(), scale.x, scale.y, scale.z);
		}
		const uint32_t bone = skeleton.AddBone(node.mName.C_Str(), parent, BoneTransform{ translation, scale.x, rotation });
		for (unsigned child = 0; child < node.mNumChildren; ++child)
			if (NodeContainsBone(*node.mChildren[child]))
				TraverseBone(*node.mChildren[child], skeleton, bone);
	}

	const aiScene& m_Scene;
	std::set<std::string_view> m_Bones;
};

} // namespace

std::unique_ptr<Skeleton> ImportSkeleton(const aiScene* scene)
{
	if (!scene)
		return nullptr;
	return BoneHierarchy(*scene).CreateSkeleton();
}

glm::mat4 GetSkeletonTransform(const aiScene* scene, const Skeleton* skeleton)
{
	glm::mat4 transform(1.0f);
	if (!scene || !scene->mRootNode || !skeleton || skeleton->GetNumBones() == 0)
		return transform;
	const aiNode* bone = FindNode(*scene, aiString(skeleton->GetBoneName(0)));
	if (!bone)
		return transform;
	for (const aiNode* ancestor = bone->mParent; ancestor; ancestor = ancestor->mParent)
		transform = Utils::Mat4FromAIMatrix4x4(ancestor->mTransformation) * transform;
	return transform;
}

std::string SanitiseAnimationName(std::string_view name)
{
	const size_t bar = name.rfind('|');
	return std::string(bar == std::string_view::npos ? name : name.substr(bar + 1));
}

std::vector<std::string> GetAnimationNames(const aiScene* scene)
{
	std::vector<std::string> names;
	if (!scene)
		return names;
	names.reserve(scene->mNumAnimations);
	for (unsigned animation = 0; animation < scene->mNumAnimations; ++animation)
		names.push_back(SanitiseAnimationName(scene->mAnimations[animation]->mName.C_Str()));
	return names;
}

uint32_t GetAnimationIndex(const aiScene* scene, std::string_view name)
{
	if (!scene)
		return 0xFFFFFFFF;
	for (unsigned animation = 0; animation < scene->mNumAnimations; ++animation)
		if (SanitiseAnimationName(scene->mAnimations[animation]->mName.C_Str()) == name)
			return animation;
	return 0xFFFFFFFF;
}

} // namespace Vorna::AssimpAnimationImporter
