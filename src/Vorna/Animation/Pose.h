#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Vorna {

// A bone's transform relative to its parent bone: translation, one uniform scale and rotation.
struct BoneTransform
{
	glm::vec3 Translation = { 0.0f, 0.0f, 0.0f };
	float Scale = 1.0f;
	glm::quat Rotation = { 1.0f, 0.0f, 0.0f, 0.0f };
};

// What an animation graph outputs each step (its "BoneTransforms" output).
struct Pose
{
	BoneTransform RootMotion;        // movement of the root since the previous step
	float AnimationDuration = 0.0f;  // seconds
	float AnimationTime = 0.0f;      // seconds
	uint32_t NumBones = 0;
	// NumBones + 1 entries: entry 0 stands before the bones, entry i + 1 is skeleton bone i.
	std::vector<BoneTransform> BoneTransforms;
};

} // namespace Vorna
