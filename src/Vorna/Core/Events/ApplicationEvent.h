#pragma once

#include "Vorna/Core/Events/Event.h"

#include <fmt/format.h>

namespace Vorna {

class WindowCloseEvent : public Event
{
public:
	VN_EVENT_CLASS_TYPE(WindowClose)
	VN_EVENT_CLASS_CATEGORY(EventCategoryApplication)
};

class WindowMinimizeEvent : public Event
{
public:
	explicit WindowMinimizeEvent(bool minimized) : m_Minimized(minimized) {}
	bool IsMinimized() const { return m_Minimized; }

	VN_EVENT_CLASS_TYPE(WindowMinimize)
	VN_EVENT_CLASS_CATEGORY(EventCategoryApplication)

private:
	bool m_Minimized;
};

// Size in logical units.
class WindowResizeEvent : public Event
{
public:
	WindowResizeEvent(float width, float height) : m_Width(width), m_Height(height) {}
	float GetWidth() const { return m_Width; }
	float GetHeight() const { return m_Height; }

	std::string ToString() const override { return fmt::format("WindowResizeEvent: Logical({:g}, {:g})", m_Width, m_Height); }

	VN_EVENT_CLASS_TYPE(WindowResize)
	VN_EVENT_CLASS_CATEGORY(EventCategoryApplication)

private:
	float m_Width, m_Height;
};

// Size in pixels.
class FramebufferResizeEvent : public Event
{
public:
	FramebufferResizeEvent(uint32_t width, uint32_t height) : m_Width(width), m_Height(height) {}
	uint32_t GetWidth() const { return m_Width; }
	uint32_t GetHeight() const { return m_Height; }

	std::string ToString() const override { return fmt::format("FramebufferResizeEvent: Framebuffer({}, {})", m_Width, m_Height); }

	VN_EVENT_CLASS_TYPE(FramebufferResize)
	VN_EVENT_CLASS_CATEGORY(EventCategoryApplication)

private:
	uint32_t m_Width, m_Height;
};

// Position in logical units.
class WindowMovedEvent : public Event
{
public:
	WindowMovedEvent(float x, float y) : m_X(x), m_Y(y) {}
	float GetX() const { return m_X; }
	float GetY() const { return m_Y; }

	std::string ToString() const override { return fmt::format("WindowMovedEvent: Logical({:g}, {:g})", m_X, m_Y); }

	VN_EVENT_CLASS_TYPE(WindowMoved)
	VN_EVENT_CLASS_CATEGORY(EventCategoryApplication)

private:
	float m_X, m_Y;
};

// Asks whether a logical point lies in the custom title bar; a handler answers through Hit.
class WindowTitleBarHitTestEvent : public Event
{
public:
	WindowTitleBarHitTestEvent(float x, float y, int& hit) : m_X(x), m_Y(y), m_Hit(&hit) {}
	float GetX() const { return m_X; }
	float GetY() const { return m_Y; }
	void SetHit(bool hit) { *m_Hit = hit ? 1 : 0; }

	VN_EVENT_CLASS_TYPE(WindowTitleBarHitTest)
	VN_EVENT_CLASS_CATEGORY(EventCategoryApplication)

private:
	float m_X, m_Y;
	int* m_Hit;
};

class WindowPixelScaleChangedEvent : public Event
{
public:
	explicit WindowPixelScaleChangedEvent(float pixelScale) : m_PixelScale(pixelScale) {}
	float GetPixelScale() const { return m_PixelScale; }

	std::string ToString() const override { return fmt::format("WindowPixelScaleChangedEvent: {:g}", m_PixelScale); }

	VN_EVENT_CLASS_TYPE(WindowPixelScaleChanged)
	VN_EVENT_CLASS_CATEGORY(EventCategoryApplication)

private:
	float m_PixelScale;
};

} // namespace Vorna
