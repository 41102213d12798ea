#pragma once

#include "Vorna/Core/Events/Event.h"
#include "Vorna/Core/KeyCodes.h"

#include <fmt/format.h>

namespace Vorna {

class MouseMovedEvent : public Event
{
public:
	MouseMovedEvent(float x, float y) : m_MouseX(x), m_MouseY(y) {}
	float GetX() const { return m_MouseX; }
	float GetY() const { return m_MouseY; }

	std::string ToString() const override { return fmt::format("MouseMovedEvent: {:g}, {:g}", m_MouseX, m_MouseY); }

	VN_EVENT_CLASS_TYPE(MouseMoved)
	VN_EVENT_CLASS_CATEGORY(EventCategoryMouse | EventCategoryInput)

private:
	float m_MouseX, m_MouseY;
};

class MouseScrolledEvent : public Event
{
public:
	MouseScrolledEvent(float xOffset, float yOffset) : m_XOffset(xOffset), m_YOffset(yOffset) {}
	float GetXOffset() const { return m_XOffset; }
	float GetYOffset() const { return m_YOffset; }

	std::string ToString() const override { return fmt::format("MouseScrolledEvent: {:g}, {:g}", m_XOffset, m_YOffset); }

	VN_EVENT_CLASS_TYPE(MouseScrolled)
	VN_EVENT_CLASS_CATEGORY(EventCategoryMouse | EventCategoryInput)

private:
	float m_XOffset, m_YOffset;
};

class MouseButtonEvent : public Event
{
public:
	MouseButton GetMouseButton() const { return m_Button; }

	VN_EVENT_CLASS_CATEGORY(EventCategoryMouse | EventCategoryInput)

protected:
	explicit MouseButtonEvent(MouseButton button) : m_Button(button) {}
	int ButtonNumber() const { return int(int16_t(m_Button)); }

	MouseButton m_Button;
};

class MouseButtonPressedEvent : public MouseButtonEvent
{
public:
	explicit MouseButtonPressedEvent(MouseButton button) : MouseButtonEvent(button) {}

	std::string ToString() const override { return fmt::format("MouseButtonPressedEvent: {}", ButtonNumber()); }

	VN_EVENT_CLASS_TYPE(MouseButtonPressed)
};

class MouseButtonReleasedEvent : public MouseButtonEvent
{
public:
	explicit MouseButtonReleasedEvent(MouseButton button) : MouseButtonEvent(button) {}

	std::string ToString() const override { return fmt::format("MouseButtonReleasedEvent: {}", ButtonNumber()); }

	VN_EVENT_CLASS_TYPE(MouseButtonReleased)
};

} // namespace Vorna
