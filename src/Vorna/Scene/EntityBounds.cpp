#include "Vorna/Scene/EntityBounds.h"

namespace Vorna {

AABB GetEntityBoundingBox(const Entity&)
{
	return {};
}

} // namespace Vorna
