#pragma once

#include <cstdint>
#include <string_view>

namespace Vorna {

// The 64-bit key of a component type name, as stored in the overridden-component sets of scene and
// prefab files. Files outlive builds, so the value must be the same on every platform, compiler
// and standard library: it is a fixed CityHash64 variant over the name's bytes (no terminator, no
// case folding), never std::hash. Any thread; never fails.
uint64_t GetComponentStableHash(std::string_view name);

} // namespace Vorna
