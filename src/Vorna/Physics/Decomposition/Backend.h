#pragma once

#include <cstdint>

namespace Vorna::Decomposition {

// The algorithm that splits a mesh into convex hulls.
enum class Backend : uint8_t
{
	CoACD = 0,
	VHACD = 1
};

} // namespace Vorna::Decomposition
