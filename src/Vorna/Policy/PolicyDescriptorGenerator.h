#pragma once

#include "Vorna/Core/UUID.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

class Entity;

// What a descriptor is generated from.
struct PolicyGeneratorInput
{
	std::string PolicyId;                   // written as "id"; the file key is made from it
	std::filesystem::path OnnxPath;         // the policy network (.onnx)
	std::filesystem::path ModelConfigPath;  // the network's model_config.json
	std::filesystem::path RobotXmlPath;     // the robot's MJCF file
	std::filesystem::path DestinationDir;   // receives the descriptor and the imported copies
};

struct PolicyGeneratorResult
{
	bool Success = false;                          // written, and its Assets-relative path known
	std::string Error;                             // why not; empty on success
	std::filesystem::path DescriptorPath;          // absolute; set as soon as the file is written
	std::filesystem::path RelativeDescriptorPath;  // relative to the Assets root (the registry's value)
};

// What a model_config.json gives the generator; the maps go from joint name to value.
struct ModelConfigData
{
	std::vector<std::string> JointNames;     // actuated joints in action order
	std::map<std::string, float> DefaultJointPos;
	std::map<std::string, float> ActionScales;
	std::map<std::string, float> Kp;
	std::map<std::string, float> Kd;
	std::map<std::string, float> Effort;
	std::map<std::string, float> Armature;
};

// Turns the three files that come with a trained policy (its ONNX network, model_config.json and
// the robot's MJCF file) into "policy_descriptor.<key>.json" in the destination folder. Main thread.
class PolicyDescriptorGenerator
{
public:
	// Imports the network (with its ".data" weights) and the configuration into the destination
	// when they lie outside `assetsRoot` (the Assets folder, weakly canonical), reads the actuated
	// joints and their gains from the compiled MJCF model, merges the configuration's joints and
	// gains, checks the network's widths, and writes the descriptor through a temporary sibling.
	// Never throws: every failure is the result's Error, and copies already made stay.
	static PolicyGeneratorResult Generate(const PolicyGeneratorInput& input, const std::filesystem::path& assetsRoot);

	// Reads a model_config.json. False, logged, when the file is missing or not JSON; missing keys
	// and keys of the wrong kind leave their list or map empty.
	static bool ParseModelConfig(const std::filesystem::path& file, ModelConfigData& out);

	// The descriptor file key of a policy id: lower-case letters and digits, '-' kept, every other
	// byte '_', outer '_' trimmed; "policy" when nothing is left. Any thread.
	static std::string MakePolicyKey(std::string_view policyId);

	// Puts the network on the robot entity (the root carrying its MujocoSceneComponent) in one step:
	// generates the descriptor (a network outside the Assets folder is imported into
	// "Assets/Policies/<key>"), registers it, writes its commands enumeration and adds an inactive
	// slot to the entity's RobotControllerComponent. For the first slot of an entity without a
	// script, and when `allowExampleScript`, it also writes an example C# script beside the network,
	// adds a ScriptComponent and, when a script host is installed, builds the scripts and binds the
	// class. `policyAsset` is the caller's handle of the network (not read). Returns "" on success,
	// else the failure text; registry, enumeration and script problems after the descriptor is
	// written are warnings. Main thread (blocks for the build).
	static std::string AddPolicyToEntity(Entity entity, const std::filesystem::path& onnxPath, UUID policyAsset, bool allowExampleScript);
};

} // namespace Vorna
