#pragma once

#include <cstdint>

// Engine-wide basics: version, helpers for macros, and the build configuration.

#define VN_VERSION "2026.1"
#define VN_ENGINE_NAME "Pindo Engine"

#define VN_STRINGIFY_IMPL(x) #x
#define VN_STRINGIFY(x) VN_STRINGIFY_IMPL(x)

#define VN_BIT(x) (1u << (x))

namespace Vorna {

using byte = uint8_t;

} // namespace Vorna
