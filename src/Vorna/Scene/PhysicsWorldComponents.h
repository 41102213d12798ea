#pragma once

#include "Vorna/Core/Ref.h"

#include <memory>

class b2World;

// The physics worlds of a running scene, held by components on the scene's own entity between
// play (or simulation) start and stop.
namespace Vorna {

class ContactListener2D;
class PhysicsScene;

struct PhysicsSceneComponent
{
	Ref<PhysicsScene> PhysicsWorld;
};

struct Box2DWorldComponent
{
	struct WorldDeleter
	{
		void operator()(b2World* world) const;
	};
	struct ListenerDeleter
	{
		void operator()(ContactListener2D* listener) const;
	};

	std::unique_ptr<b2World, WorldDeleter> World; // deleting the world deletes its bodies and fixtures
	std::unique_ptr<ContactListener2D, ListenerDeleter> ContactListener;
};

} // namespace Vorna
