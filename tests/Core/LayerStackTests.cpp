#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/Events/EditorEvents.h"
#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Events/MouseEvent.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/LayerStack.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

// Records the order in which layers see updates and events.
struct RecordingLayer : Layer
{
	RecordingLayer(std::string name, std::vector<std::string>& journal, bool handles = false)
		: Layer(std::move(name)), Journal(journal), Handles(handles) {}

	void OnUpdate(Timestep) override { Journal.push_back("update " + GetName()); }
	void OnEvent(Event& event) override
	{
		Journal.push_back("event " + GetName());
		EventDispatcher(event).Dispatch<KeyPressedEvent>([this](KeyPressedEvent&) { return Handles; });
	}

	std::vector<std::string>& Journal;
	bool Handles;
};

std::vector<std::string> Names(const LayerStack& stack)
{
	std::vector<std::string> names;
	for (const Layer* layer : stack)
		names.push_back(layer->GetName());
	return names;
}

// Routes an event top-down, stopping at the first layer that handles it.
void Route(LayerStack& stack, Event& event)
{
	for (auto it = stack.rbegin(); it != stack.rend() && !event.Handled; ++it)
		(*it)->OnEvent(event);
}

} // namespace

TEST(LayerStackTest, LayersStayBelowOverlays)
{
	std::vector<std::string> journal;
	RecordingLayer a("A", journal), b("B", journal), c("C", journal), o("O", journal), p("P", journal), stranger("X", journal);
	LayerStack stack;
	stack.PushLayer(&a);
	stack.PushLayer(&b);
	stack.PushOverlay(&o);
	stack.PushLayer(&c);
	EXPECT_EQ(Names(stack), (std::vector<std::string>{ "A", "B", "C", "O" }));
	stack.PushOverlay(&p);
	EXPECT_EQ(Names(stack), (std::vector<std::string>{ "A", "B", "C", "O", "P" }));

	EXPECT_FALSE(stack.PopLayer(&stranger));
	EXPECT_FALSE(stack.PopLayer(&o)) << "an overlay is not removed as a layer";
	EXPECT_FALSE(stack.PopOverlay(&a)) << "a layer is not removed as an overlay";
	EXPECT_EQ(stack.GetLayerInsertIndex(), 3u);

	EXPECT_TRUE(stack.PopOverlay(&o));
	EXPECT_EQ(Names(stack), (std::vector<std::string>{ "A", "B", "C", "P" }));
	EXPECT_EQ(stack.GetLayerInsertIndex(), 3u);

	EXPECT_TRUE(stack.PopLayer(&b));
	EXPECT_EQ(Names(stack), (std::vector<std::string>{ "A", "C", "P" }));
	EXPECT_EQ(stack.GetLayerInsertIndex(), 2u);
}

TEST(LayerStackTest, UpdatesGoBottomUpAndEventsTopDownUntilHandled)
{
	std::vector<std::string> journal;
	RecordingLayer a("A", journal), b("B", journal, true), o("O", journal);
	LayerStack stack;
	stack.PushLayer(&a);
	stack.PushLayer(&b);
	stack.PushOverlay(&o);

	for (Layer* layer : stack)
		layer->OnUpdate(0.016f);
	KeyPressedEvent pressed(KeyCode(65), 0);
	Route(stack, pressed);
	EXPECT_TRUE(pressed.Handled);

	MouseMovedEvent moved(1.0f, 2.0f); // nobody handles it: every layer sees it
	Route(stack, moved);

	EXPECT_EQ(journal, (std::vector<std::string>{ "update A", "update B", "update O", "event O", "event B", "event O", "event B", "event A" }));
}

TEST(EventDispatcherTest, CallsOnlyMatchingHandlersWhileOpen)
{
	KeyPressedEvent event(KeyCode(65), 0);
	int calls = 0;
	EventDispatcher dispatcher(event);
	dispatcher.Dispatch<MouseMovedEvent>([&](MouseMovedEvent&) { ++calls; return true; });
	EXPECT_EQ(calls, 0);
	dispatcher.Dispatch<KeyPressedEvent>([&](KeyPressedEvent&) { ++calls; return false; });
	EXPECT_FALSE(event.Handled);
	dispatcher.Dispatch<KeyPressedEvent>([&](KeyPressedEvent&) { ++calls; return true; });
	dispatcher.Dispatch<KeyPressedEvent>([&](KeyPressedEvent&) { ++calls; return true; });
	EXPECT_EQ(calls, 2);
	EXPECT_TRUE(event.Handled);
}

TEST(EventTest, TypesCategoriesAndTexts)
{
	struct Case
	{
		std::unique_ptr<Event> Instance;
		EventType Type;
		uint32_t Flags;
		const char* Name;
		const char* Text;
	};
	Case cases[] = {
		{ std::make_unique<WindowCloseEvent>(), EventType::WindowClose, 1, "WindowClose", "WindowClose" },
		{ std::make_unique<WindowResizeEvent>(1600.0f, 900.5f), EventType::WindowResize, 1, "WindowResize", "WindowResizeEvent: Logical(1600, 900.5)" },
		{ std::make_unique<FramebufferResizeEvent>(3200u, 1800u), EventType::FramebufferResize, 1, "FramebufferResize", "FramebufferResizeEvent: Framebuffer(3200, 1800)" },
		{ std::make_unique<WindowPixelScaleChangedEvent>(2.0f), EventType::WindowPixelScaleChanged, 1, "WindowPixelScaleChanged", "WindowPixelScaleChangedEvent: 2" },
		{ std::make_unique<KeyPressedEvent>(KeyCode(65), 0), EventType::KeyPressed, 6, "KeyPressed", "KeyPressedEvent: 65 (0 repeats)" },
		{ std::make_unique<KeyReleasedEvent>(KeyCode(65)), EventType::KeyReleased, 6, "KeyReleased", "KeyReleasedEvent: 65" },
		{ std::make_unique<MouseButtonPressedEvent>(MouseButton::Right), EventType::MouseButtonPressed, 10, "MouseButtonPressed", "MouseButtonPressedEvent: 1" },
		{ std::make_unique<MouseMovedEvent>(1.0f / 3.0f, 2.0f), EventType::MouseMoved, 10, "MouseMoved", "MouseMovedEvent: 0.333333, 2" },
		{ std::make_unique<SelectionChangedEvent>(UUID(7), UUID(9), true), EventType::SelectionChanged, 32, "SelectionChanged", "EntitySelectionChangedEvent: Context(7), Selection(9), 1" },
		{ std::make_unique<AssetReloadedEvent>(UUID(42)), EventType::AssetReloaded, 64, "AssetReloaded", "AssetReloadedEvent" },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.Instance->GetEventType(), c.Type) << c.Name;
		EXPECT_EQ(c.Instance->GetCategoryFlags(), c.Flags) << c.Name;
		EXPECT_STREQ(c.Instance->GetName(), c.Name);
		EXPECT_EQ(c.Instance->ToString(), c.Text);
	}
}

} // namespace Vorna
