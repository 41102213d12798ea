#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/ContactEvent.h"

#include <functional>
#include <map>
#include <utility>

class btCollisionObject;
class btCollisionWorld;

namespace Vorna {

// Turns a Bullet world's contacts into contact events and gives contacts the engine's surface
// rule. Bullet has no begin and end callbacks: after each step the world's touching pairs are
// compared with the previous step's. Contacts with a sensor (a body without contact response)
// are trigger events. Characters report their own contacts and are left out. Main thread.
class BulletContactListener
{
public:
	using EventCallback = std::function<void(ContactType, UUID, UUID)>;
	// Whether an entity still has its object in the world; an ended contact of one that is gone raises nothing.
	using ExistsCallback = std::function<bool(UUID)>;

	// Installs the surface rule for every contact added from now on: friction is the product of
	// the two surfaces', restitution the larger. Both hold in Play and Simulate alike.
	static void InstallMaterialRule();
	// The entity whose body or character owns the object; 0 for none.
	static UUID EntityOf(const btCollisionObject& object);

	// Compares the world's touching pairs with the last call's and raises begin and end events
	// when `raiseEvents` (Play); otherwise only remembers the pairs.
	void Update(btCollisionWorld& world, bool raiseEvents, const EventCallback& onEvent, const ExistsCallback& exists);

private:
	struct Touch
	{
		UUID A = 0; // the order Bullet gave when the contact began
		UUID B = 0;
		bool Trigger = false;
	};
	std::map<std::pair<uint64_t, uint64_t>, Touch> m_Touching; // by (smaller UUID, larger UUID)
};

} // namespace Vorna
