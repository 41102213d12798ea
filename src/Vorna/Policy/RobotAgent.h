#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Policy/MotionData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorna {

class PolicyNetwork;

// One copy of a robot inside a shared MuJoCo scene instance, as a learning environment drives it:
// which joints, state addresses and actuators are its own, its buffers, and optionally a motion
// dataset and a policy network. Script thread.
class RobotAgent : public RefCounted
{
public:
	virtual ~RobotAgent() = default;

	// Resizes the observation buffer and both action buffers; kept elements keep their values, new
	// ones are 0. A negative size is taken as 0.
	void InitializeBuffers(int32_t observationSize, int32_t actionSize);
	// Assigns the loaded network of that name; null (logged) when none is loaded.
	void SetPolicy(const std::string& policyName);
	// Replaces the joint handles. The per-joint lists are parallel: entry i of each is one joint.
	void SetJointHandles(int32_t freeJointId, int32_t auxIndexA, int32_t auxIndexB, std::vector<int32_t> actuatorIds, std::vector<int32_t> qposAddresses,
	                     std::vector<int32_t> dofAddresses, std::vector<float> defaultJointValues);
	// Replaces the motion dataset with a fresh one loaded from the Parquet file; returns its frame
	// count (0 when the load failed).
	int32_t SetupDataset(const std::string& path);

	int32_t m_FreeJointId = -1;            // MuJoCo joint id of the root free joint
	int32_t m_AuxIndexA = -1;              // kept for the script; not read here
	int32_t m_AuxIndexB = -1;              // kept for the script; not read here
	std::vector<int32_t> m_ActuatorIds;    // per joint: the actuator driving it (out of range: none)
	std::vector<int32_t> m_QposAddresses;  // per joint: index into qpos
	std::vector<int32_t> m_DofAddresses;   // per joint: index into qvel
	std::vector<float> m_DefaultJointValues; // kept for the script; not read here
	std::unique_ptr<MotionData> m_MotionData;
	PolicyNetwork* m_Policy = nullptr;     // owned by the network cache
	std::vector<float> m_ObservationBuffer;
	std::vector<float> m_ActionBuffer;
	std::vector<double> m_ActionBufferF64;
};

} // namespace Vorna
