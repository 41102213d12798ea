#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorna::Policy {

// The kinds of term an observation vector is built from, in the descriptor file as the strings
// "base_lin_vel_base", ..., "last_action", or as objects of type "command", "base_pos_z", "const".
enum class ObsFieldType : uint8_t
{
	BaseLinVelBase = 0,   // 3 values: base linear velocity in the base frame
	BaseAngVelBase = 1,   // 3 values: base angular velocity in the base frame
	ProjectedGravity = 2, // 3 values: the world's down direction in the base frame
	JointPosRel = 3,      // N values: joint position minus default position
	JointVel = 4,         // N values: joint velocity
	LastAction = 5,       // N values: the previous action
	Command = 6,          // one value per name in Names
	BasePosZ = 7,         // 1 value: base height (MuJoCo frame, metres)
	Const = 8             // 1 value: Value
};

// One term of the observation layout.
struct ObsField
{
	ObsFieldType Type = ObsFieldType::Const;
	std::vector<std::string> Names; // command names, for Command
	float Value = 0.0f;             // for Const
};

// What the policy runtime needs to know about one trained policy: its network and model
// configuration, observation layout, driven joints with defaults and action scales, PD gains,
// behaviour switches and command aliases. Maps are keyed by joint (or alias) name.
struct PolicyDescriptor
{
	std::string Id;                          // the policy id it was loaded under
	std::filesystem::path BaseDir;           // folder of the descriptor file
	std::filesystem::path ModelPath;         // the ONNX network; empty when the file names none
	std::filesystem::path ModelConfigPath;   // model_config.json; empty when the file names none
	std::vector<std::string> ActuatedJoints; // in the order of the network's action vector
	std::unordered_map<std::string, float> DefaultPos;   // joint position units (rad or m)
	std::unordered_map<std::string, float> ActionScales; // action to position offset factor

	float KpDefault = 30.0f;       // proportional gain of joints without an entry in Kp
	float KdDefault = 1.0f;        // derivative gain of joints without an entry in Kd
	float EffortDefault = 0.0f;    // torque (force) limit of joints without an entry in Effort
	float ArmatureDefault = -1.0f; // armature of joints without an entry; negative keeps the model's
	std::unordered_map<std::string, float> Kp;
	std::unordered_map<std::string, float> Kd;
	std::unordered_map<std::string, float> Effort;
	std::unordered_map<std::string, float> Armature;

	std::vector<ObsField> Observation;
	std::unordered_map<std::string, std::string> Aliases; // command alias -> command name

	std::vector<std::string> FreezeJoints; // joints held still
	bool FreezeArms = false;               // switch on the arm-freeze heuristic
	int32_t SettleControlTicks = 20;       // inference ticks holding the default pose after a load
	int32_t Decimation = 0;                // MuJoCo steps per inference tick; 0: the owner chooses
};

// Resolves a policy id to a descriptor file and reads it into `descriptor` (pass a fresh record).
// An id ending in ".json" (any case) is a path relative to the Assets folder; any other id is
// looked up in the project's PolicyRegistry.yaml. The descriptor, and the network and model
// configuration it names, must lie inside the project folder. False, with the reason logged, for
// an empty id, no active project, an id that resolves to no ".json" path, a path outside the
// project, a missing or unreadable file, or text that is not JSON. Main thread.
bool LoadPolicyDescriptor(std::string_view policyId, PolicyDescriptor& descriptor);

// Merges a model_config.json into the descriptor: its "joint_names" when the descriptor lists no
// joints, and its "default_joint_pos" and "action_scales" over the descriptor's values. False,
// with the reason logged, when the file is missing or not JSON, or when no joint names result.
// Main thread.
bool LoadModelConfig(const std::filesystem::path& path, PolicyDescriptor& descriptor);

// True when the path's extension, lower-cased, is ".json". Any thread.
bool HasJsonExtension(const std::filesystem::path& path);

} // namespace Vorna::Policy
