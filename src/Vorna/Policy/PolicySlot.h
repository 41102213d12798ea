#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// One learned control policy a robot controller can run.
struct PolicySlot
{
	uint32_t Id = 0;             // number by which scripts address the slot
	std::string Name;            // display name
	std::string DescriptorPath;  // the policy descriptor file
	bool Active = false;         // the slot drives the robot
	int32_t Priority = 0;        // order among active slots
	std::vector<std::string> DrivenJoints; // joints the policy drives; empty: every actuated joint
	bool ClampObservationForUnclaimedJoints = false;

	bool operator==(const PolicySlot&) const = default;
};

} // namespace Vorna
