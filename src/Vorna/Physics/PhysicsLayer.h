#pragma once

#include <cstdint>
#include <string>

namespace Vorna {

// One physics layer: which bodies on it collide with which other layers.
struct PhysicsLayer
{
	uint32_t LayerID = 0; // 0 is the Default layer
	std::string Name;     // unique among the layers
	uint32_t BitValue = 0;     // the single bit 1 << LayerID
	uint32_t CollidesWith = 0; // the BitValues of the layers this layer collides with
	bool CollidesWithSelf = true; // whether two bodies on this layer collide

	bool operator==(const PhysicsLayer&) const = default;
};

} // namespace Vorna
