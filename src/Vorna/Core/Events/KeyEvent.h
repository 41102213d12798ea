#pragma once

#include "Vorna/Core/Events/Event.h"
#include "Vorna/Core/KeyCodes.h"

#include <fmt/format.h>

namespace Vorna {

class KeyEvent : public Event
{
public:
	KeyCode GetKeyCode() const { return m_KeyCode; }

	VN_EVENT_CLASS_CATEGORY(EventCategoryKeyboard | EventCategoryInput)

protected:
	explicit KeyEvent(KeyCode keyCode) : m_KeyCode(keyCode) {}

	// Key codes print as signed decimal numbers.
	int KeyNumber() const { return int(int16_t(m_KeyCode)); }

	KeyCode m_KeyCode;
};

class KeyPressedEvent : public KeyEvent
{
public:
	// repeatCount: 0 for the first press, 1 for an auto-repeat.
	KeyPressedEvent(KeyCode keyCode, int32_t repeatCount) : KeyEvent(keyCode), m_RepeatCount(repeatCount) {}
	int32_t GetRepeatCount() const { return m_RepeatCount; }

	std::string ToString() const override { return fmt::format("KeyPressedEvent: {} ({} repeats)", KeyNumber(), m_RepeatCount); }

	VN_EVENT_CLASS_TYPE(KeyPressed)

private:
	int32_t m_RepeatCount;
};

class KeyReleasedEvent : public KeyEvent
{
public:
	explicit KeyReleasedEvent(KeyCode keyCode) : KeyEvent(keyCode) {}

	std::string ToString() const override { return fmt::format("KeyReleasedEvent: {}", KeyNumber()); }

	VN_EVENT_CLASS_TYPE(KeyReleased)
};

// A typed character. The whole code point travels with it, so characters beyond the 16-bit plane
// (emoji) arrive intact; GetKeyCode gives only its low 16 bits.
class KeyTypedEvent : public KeyEvent
{
public:
	explicit KeyTypedEvent(uint32_t codePoint) : KeyEvent(KeyCode(uint16_t(codePoint))), m_CodePoint(codePoint) {}
	uint32_t GetCodePoint() const { return m_CodePoint; }

	std::string ToString() const override { return fmt::format("KeyTypedEvent: {}", m_CodePoint); }

	VN_EVENT_CLASS_TYPE(KeyTyped)

private:
	uint32_t m_CodePoint;
};

} // namespace Vorna
