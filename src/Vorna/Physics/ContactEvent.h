#pragma once

#include "Vorna/Core/UUID.h"

#include <cstdint>

namespace Vorna {

enum class ContactType : int8_t
{
	None = -1,
	CollisionBegin = 0,
	CollisionEnd = 1,
	TriggerBegin = 2,
	TriggerEnd = 3
};

// One contact between two entities, stored during a physics update and handed to their scripts after it.
struct ContactEvent
{
	ContactType Type = ContactType::None;
	UUID EntityA = 0;
	UUID EntityB = 0;
};

} // namespace Vorna
