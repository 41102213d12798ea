#pragma once

#include "Vorna/Scene/Entity.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Vorna::Policy {
class PolicyRuntime;
}

// What the robot controller calls share about a robot's policy slots. Main thread.
namespace Vorna::InternalCalls {

// The live runtime of slot `slotId` on the robot, kept by the policy applier of the robot's own
// MuJoCo instance; null without an instance, applier or runtime. The entity must be valid.
Policy::PolicyRuntime* FindSlotRuntime(Entity entity, uint32_t slotId);

// Appends `text` as a quoted JSON string: quote and backslash escaped, control bytes as their short
// escapes or \u00XX, well-formed UTF-8 copied, and each byte of an ill-formed sequence as \ufffd, so
// the result is valid JSON for any text.
void JsonAppendEscaped(std::ostream& out, std::string_view text);

// One JSON object, without whitespace: "motionGraphActive" and one entry a slot in the component's
// order, with its stored fields and what its live runtime reports. The entity must be valid and
// have a RobotControllerComponent.
std::string BuildPolicySlotsSummary(Entity entity);

} // namespace Vorna::InternalCalls
