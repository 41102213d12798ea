#pragma once

#include <cstdint>

namespace Vorna {

// Keyboard keys, numbered as the window system reports them (printable keys by their ASCII
// upper-case code). The input layer names the keys it uses.
enum class KeyCode : uint16_t
{
	Space = 32,
	A = 65,
	D = 68,
	E = 69,
	F = 70,
	Q = 81,
	R = 82,
	S = 83,
	W = 87,
	Escape = 256,
	Enter = 257,
	Tab = 258,
	Delete = 261,
	CapsLock = 280,
	NumLock = 282,
	F2 = 291,
	LeftShift = 340,
	LeftControl = 341,
	LeftAlt = 342,
	LeftSuper = 343,
	RightShift = 344,
	RightControl = 345,
	RightAlt = 346,
	RightSuper = 347,
	Menu = 348
};

// Highest key code plus one.
inline constexpr uint16_t KeyCodeCount = 349;

enum class MouseButton : uint16_t
{
	Left = 0,
	Right = 1,
	Middle = 2
};

// Mouse buttons the window system reports (left, right, middle and five more).
inline constexpr uint16_t MouseButtonCount = 8;

// The state of a key or button in the current input frame.
enum class KeyState : int32_t
{
	None = -1,    // up
	Pressed = 0,  // went down this frame
	Held = 1,     // down since an earlier frame
	Released = 2  // went up this frame
};

// Modifier bits of a key event, as the window system reports them.
using KeyMods = uint32_t;
inline constexpr KeyMods KeyModShift = 1;
inline constexpr KeyMods KeyModControl = 2;
inline constexpr KeyMods KeyModAlt = 4;
inline constexpr KeyMods KeyModSuper = 8;
inline constexpr KeyMods KeyModCapsLock = 16;
inline constexpr KeyMods KeyModNumLock = 32;

} // namespace Vorna
