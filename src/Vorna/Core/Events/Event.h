#pragma once

#include "Vorna/Core/Base.h"

#include <cstdint>
#include <string>

namespace Vorna {

// Type ids of the event classes; the gaps belong to no class.
enum class EventType : uint32_t
{
	None = 0,
	WindowClose = 1,
	WindowMinimize = 2,
	WindowResize = 3,
	FramebufferResize = 4,
	WindowMoved = 7,
	WindowTitleBarHitTest = 8,
	WindowPixelScaleChanged = 9,
	KeyPressed = 13,
	KeyReleased = 14,
	KeyTyped = 15,
	MouseButtonPressed = 16,
	MouseButtonReleased = 17,
	MouseMoved = 19,
	MouseScrolled = 20,
	ScenePreStart = 21,
	ScenePostStart = 22,
	ScenePreStop = 23,
	ScenePostStop = 24,
	SelectionChanged = 27,
	AssetReloaded = 28
};

enum EventCategory : uint32_t
{
	EventCategoryNone = 0,
	EventCategoryApplication = VN_BIT(0),
	EventCategoryInput = VN_BIT(1),
	EventCategoryKeyboard = VN_BIT(2),
	EventCategoryMouse = VN_BIT(3),
	EventCategoryScene = VN_BIT(5),
	EventCategoryAsset = VN_BIT(6)
};

#define VN_EVENT_CLASS_TYPE(type)                                                   \
	static constexpr ::Vorna::EventType GetStaticType() { return ::Vorna::EventType::type; } \
	::Vorna::EventType GetEventType() const override { return GetStaticType(); }      \
	const char* GetName() const override { return #type; }

#define VN_EVENT_CLASS_CATEGORY(category) \
	uint32_t GetCategoryFlags() const override { return category; }

// Base of every notification that travels through the application.
class Event
{
public:
	virtual ~Event() = default;

	virtual EventType GetEventType() const = 0;
	virtual const char* GetName() const = 0;
	virtual uint32_t GetCategoryFlags() const = 0;
	virtual std::string ToString() const { return GetName(); }

	bool IsInCategory(EventCategory category) const { return (GetCategoryFlags() & category) != 0; }

	// Set once a handler has consumed the event.
	bool Handled = false;
};

// Calls a handler only for its own event class and only while the event is still open; the
// handler's result becomes the Handled flag.
class EventDispatcher
{
public:
	explicit EventDispatcher(Event& event) : m_Event(event) {}

	template<typename T, typename Handler>
	bool Dispatch(Handler&& handler)
	{
		if (m_Event.GetEventType() != T::GetStaticType() || m_Event.Handled)
			return false;
		m_Event.Handled = handler(static_cast<T&>(m_Event));
		return true;
	}

private:
	Event& m_Event;
};

} // namespace Vorna
