#pragma once

namespace Vorna {

// The surface of a collider as the physics back end sees it.
struct ColliderMaterial
{
	float Friction = 0.5f;     // coefficient, dimensionless
	float Restitution = 0.15f; // bounce, 0 (none) to 1 (elastic)

	bool operator==(const ColliderMaterial&) const = default;
};

} // namespace Vorna
