#pragma once

#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"
#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Policy/PolicySlot.h"

#include <glm/mat3x3.hpp>

#include <vector>

// Components whose graphs move an entity: the animation graph of a skinned mesh and the motion
// graph and policies of a robot.
namespace Vorna {

struct AnimationComponent
{
	UUID AnimationGraph = 0;          // the animation graph asset
	std::vector<UUID> BoneEntityIds;  // entities standing for the skeleton's bones, in skeleton order (0: none); never saved
	// Maps the root bone's parent space into this entity's local frame; the pose's root-motion
	// translation is multiplied by it. Rebuilt with BoneEntityIds; never saved.
	glm::mat3 RootBoneTransform = glm::mat3(0.0f);
	Ref<AnimationGraph::AnimationGraph> AnimationGraphInstance; // null until made from the asset
};

struct RobotControllerComponent
{
	UUID MotionGraph = 0;                               // the motion graph that drives the joints
	Ref<MotionGraph::MotionGraph> MotionGraphInstance;  // null until made from the asset
	std::vector<PolicySlot> Policies;                   // learned policies that can drive the robot
};

} // namespace Vorna
