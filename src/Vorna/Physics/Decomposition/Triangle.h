#pragma once

#include <cstdint>

namespace Vorna::Decomposition {

// One triangle of a flattened mesh: three indices into its vertex list, in winding order.
struct Triangle
{
	uint32_t Indices[3] = { 0, 0, 0 };

	uint32_t operator[](int corner) const { return Indices[corner]; }
	bool operator==(const Triangle&) const = default;
};

} // namespace Vorna::Decomposition
