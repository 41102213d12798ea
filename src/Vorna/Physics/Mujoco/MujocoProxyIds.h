#pragma once

#include "Vorna/Core/UUID.h"

#include <cstdint>
#include <unordered_map>

namespace Vorna {

// The ids a compiled model gave the elements added for one collider proxy; -1 where the model has
// none (no geom was made, the entity has no joint, the proxy is not in that model).
struct MujocoProxyIds
{
	int32_t Body = -1;  // "pindo_body_<UUID>"
	int32_t Geom = -1;  // "pindo_geom_<UUID>", the entity's first geom
	int32_t Joint = -1; // "pindo_joint_<UUID>"
	bool Owned = false; // this model's root owns the proxy: it alone writes the proxy's pose back
};

// Proxy entity UUID -> its ids in one model.
using MujocoProxyIdTable = std::unordered_map<UUID, MujocoProxyIds>;

} // namespace Vorna
