#pragma once

#include <cstdint>

namespace Vorna {

// How a spatialised source's gain falls off with distance. Stored in files as these values, so
// they never change; a file may hold a value outside the list, which is kept as it is.
enum class AttenuationModel : int32_t
{
	None = 0,
	Inverse = 1,
	Linear = 2,
	Exponential = 3
};

} // namespace Vorna
