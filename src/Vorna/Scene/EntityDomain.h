#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Vorna {

// Where an entity lives: play copies, asset lists and asset packs take the entities of one domain.
enum class EntityDomain : uint8_t
{
	Client = 0,
	Server = 1,
	Both = 2
};

// "Client", "Server" or "Both". A value outside the three is a broken invariant (fatal). Any thread.
std::string_view EntityDomainToString(EntityDomain domain);

// The domain with exactly this name; empty for any other text. Any thread.
std::optional<EntityDomain> EntityDomainFromString(std::string_view name);

} // namespace Vorna
