#pragma once

#include "Vorna/Core/UUID.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vorna {

// The names the MuJoCo model builder gives the joints it creates for scene entities, so that a
// joint found in a compiled model leads back to its entity. Any thread.

// "pindo_joint_" followed by the entity's UUID in decimal.
std::string MujocoEntityJointName(UUID entity);
// The UUID a joint name of that form carries (leading white space before the number is skipped,
// reading stops at the first non-digit); nothing for any other name or a number out of range.
std::optional<UUID> EntityOfMujocoJointName(std::string_view jointName);

} // namespace Vorna
