#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Vorna {

class MujocoSceneInstance;
class RobotAgent;
class Scene;

// What a script hands over to reset agents, indexed by agent index. Positions and velocities are
// packed (x, y, z) records in the engine's world frame (Y up; m, m/s, rad/s), rotations packed
// (x, y, z, w) records; agent e's joint values start at JointOffsets[e] and run JointCounts[e].
struct RobotResetArrays
{
	std::span<const float> Positions;
	std::span<const float> Rotations;
	std::span<const float> LinearVelocities;
	std::span<const float> AngularVelocities;
	std::span<const float> JointPositions;  // rad or m, per joint in the agent's handle order
	std::span<const float> JointVelocities; // rad/s or m/s
	std::span<const int32_t> JointCounts;
	std::span<const int32_t> JointOffsets;
};

// One agent's reset state (engine world frame, as in RobotResetArrays).
struct RobotAgentState
{
	glm::vec3 Position = glm::vec3(0.0f);
	glm::quat Rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
	glm::vec3 LinearVelocity = glm::vec3(0.0f);
	glm::vec3 AngularVelocity = glm::vec3(0.0f);
	std::span<const float> JointPositions;
	std::span<const float> JointVelocities;
};

// The agents of one MuJoCo scene instance, by agent index; a slot may be empty. Writes MuJoCo's
// qpos, qvel and ctrl directly and never outside the model: a bad address, actuator id, agent index
// or array slice is skipped, and each call logs what it skipped in one line. Script thread.
class RobotEnv
{
public:
	// Stores the agent at the index, growing the slots (new ones empty); a negative index is refused.
	void RegisterAgent(int32_t index, Ref<RobotAgent> agent);

	// Resets the chosen agents (the listed ids in order, or 0 .. agentCount - 1 without a list),
	// then copies controls into activations, runs mj_forward and syncs the scene's entities.
	void Reset(const Ref<MujocoSceneInstance>& instance, const Ref<Scene>& scene, const RobotResetArrays& arrays, int32_t agentCount,
	           const std::vector<int32_t>* agentIds = nullptr);
	// Writes one agent's root pose, root velocities and joint state (and, for joints with an
	// actuator, the joint position as its control). False when the agent is not reset at all.
	bool ResetAgent(const Ref<MujocoSceneInstance>& instance, const RobotAgentState& state, int32_t agentIndex);

	// Sets ctrl[ids[i]] = values[i] for the shorter of the two lists, clamped to limited actuators'
	// control ranges; ids outside the model are skipped.
	static void ApplyControls(const Ref<MujocoSceneInstance>& instance, std::span<const int32_t> actuatorIds, std::span<const float> values);

	const std::vector<Ref<RobotAgent>>& GetAgents() const { return m_Agents; }

private:
	std::vector<Ref<RobotAgent>> m_Agents;
};

} // namespace Vorna
