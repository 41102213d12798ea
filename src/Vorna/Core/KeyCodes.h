#pragma once

#include <cstdint>

namespace Vorna {

// Keyboard keys, numbered as the window system reports them (printable keys by their ASCII
// upper-case code). The input layer names the keys it uses.
enum class KeyCode : uint16_t
{
};

enum class MouseButton : uint16_t
{
	Left = 0,
	Right = 1,
	Middle = 2
};

} // namespace Vorna
