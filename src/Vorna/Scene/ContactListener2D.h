#pragma once

#include <box2d/b2_world_callbacks.h>

namespace Vorna {

// The Box2D world's contact listener. Nothing reacts to 2D contacts yet, so every callback is empty.
class ContactListener2D : public b2ContactListener
{
public:
	~ContactListener2D() override = default;

	void BeginContact(b2Contact*) override {}
	void EndContact(b2Contact*) override {}
	void PreSolve(b2Contact*, const b2Manifold*) override {}
	void PostSolve(b2Contact*, const b2ContactImpulse*) override {}
};

} // namespace Vorna
