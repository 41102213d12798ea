#pragma once

#include <cstdint>

namespace Vorna {

// The most tiles one tile renderer may hold. Grid sizes come from scene files and scripts; a
// damaged or careless one must not turn into an allocation that takes the editor down.
inline constexpr uint64_t MaxTileCount = 1u << 24;

} // namespace Vorna
