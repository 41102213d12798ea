#pragma once

#include "Vorna/Core/Ref.h"

namespace Vorna {

// A rigid body of a physics scene, made for one entity while the scene runs. Its operations come
// with the physics back end. Main thread.
class PhysicsBody : public RefCounted
{
public:
	~PhysicsBody() override = default;
};

} // namespace Vorna
