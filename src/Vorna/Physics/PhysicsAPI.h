#pragma once

#include <cstdint>

namespace Vorna {

// Physics back end of a project.
enum class PhysicsAPIType : int32_t
{
	Jolt = 0
};

} // namespace Vorna
