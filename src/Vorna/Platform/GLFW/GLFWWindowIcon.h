#pragma once

#include <cstddef>

namespace Vorna {

// The window icon built into the program, used when the specification names none (or it does not
// decode).
extern const unsigned char g_WindowIconPNG[];
extern const size_t g_WindowIconPNGSize;

} // namespace Vorna
