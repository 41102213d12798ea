#include "Platform/GLFW/ScriptedDesktop.h"

#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Events/MouseEvent.h"
#include "Vorna/Platform/GLFW/GLFWAdditions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vorna {

using TestSupport::NullPlatformWindow;
using TestSupport::ScriptedDesktop;

struct SizeCase
{
	const char* Name;
	int Platform;
	glm::vec2 ContentScale;
	float Factor;
	glm::ivec2 OsSize, Framebuffer;
	glm::vec2 Logical;
	float PixelScale;
};

class GLFWWindowSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

// Logical = OS ÷ (content scale × factor) where OS units are pixels, OS ÷ factor elsewhere;
// pixel scale = framebuffer width ÷ logical width, 1 for an empty window.
TEST_P(GLFWWindowSizeTest, DerivesLogicalSizeAndPixelScale)
{
	const SizeCase& c = GetParam();
	ScriptedDesktop desktop;
	desktop.Platform = c.Platform;
	desktop.ContentScale = c.ContentScale;
	desktop.WindowSize = c.OsSize;
	desktop.FramebufferSize = c.Framebuffer;
	WindowSpecification specification;
	specification.ScalingFactor = c.Factor;
	NullPlatformWindow fixture(desktop, specification);

	EXPECT_EQ(fixture.Window->GetLogicalSize(), c.Logical);
	EXPECT_FLOAT_EQ(fixture.Window->GetPixelScale(), c.PixelScale);
	EXPECT_EQ(fixture.Window->GetOsSize(), glm::vec2(c.OsSize));
	EXPECT_TRUE(std::isfinite(fixture.Window->GetLogicalCursorPos().x));
}

INSTANTIATE_TEST_SUITE_P(Platforms, GLFWWindowSizeTest, ::testing::Values(
	SizeCase{ "X11Scale15", GLFW_PLATFORM_X11, { 1.5f, 1.5f }, 1.0f, { 2400, 1350 }, { 2400, 1350 }, { 1600.0f, 900.0f }, 1.5f },
	SizeCase{ "X11Factor125", GLFW_PLATFORM_X11, { 1.0f, 1.0f }, 1.25f, { 1600, 900 }, { 1600, 900 }, { 1280.0f, 720.0f }, 1.25f },
	SizeCase{ "PointsScale2Factor125", GLFW_PLATFORM_COCOA, { 2.0f, 2.0f }, 1.25f, { 1600, 900 }, { 3200, 1800 }, { 1280.0f, 720.0f }, 2.5f },
	SizeCase{ "ZeroWidth", GLFW_PLATFORM_X11, { 1.0f, 1.0f }, 1.0f, { 0, 900 }, { 0, 900 }, { 0.0f, 900.0f }, 1.0f },
	SizeCase{ "ZeroContentScale", GLFW_PLATFORM_X11, { 0.0f, 0.0f }, 1.0f, { 800, 600 }, { 800, 600 }, { 800.0f, 600.0f }, 1.0f }),
	[](const auto& info) { return std::string(info.param.Name); });

TEST(GLFWWindowTest, ResizeRaisesLogicalAndFramebufferEvents)
{
	ScriptedDesktop desktop;
	NullPlatformWindow fixture(desktop);
	fixture.Record();
	desktop.WindowSize = desktop.FramebufferSize = { 1280, 720 };
	fixture.Window->OnWindowSize();

	ASSERT_EQ(fixture.Events.size(), 2u);
	EXPECT_EQ(fixture.Events[0].Text, "WindowResizeEvent: Logical(1280, 720)");
	EXPECT_EQ(fixture.Events[1].Text, "FramebufferResizeEvent: Framebuffer(1280, 720)");
}

// A drag across monitors of different scales: while a button is down and the OS size stays, the
// conversion size stays; the first move without buttons resynchronises it and says where the
// window now is before the move itself.
TEST(GLFWWindowTest, DragKeepsConversionSizeUntilTheFirstFreeMove)
{
	ScriptedDesktop desktop;
	desktop.WindowSize = desktop.FramebufferSize = { 1000, 500 };
	desktop.WindowPos = { 200, 100 };
	WindowSpecification specification;
	specification.ScalingFactor = 1.25f;
	NullPlatformWindow fixture(desktop, specification);
	fixture.Record();

	fixture.Window->OnCursorPos(100.0, 50.0);
	ASSERT_EQ(fixture.Events.size(), 1u);
	EXPECT_EQ(fixture.Events[0].Text, "MouseMovedEvent: 80, 40");

	fixture.Window->OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
	EXPECT_TRUE(fixture.Window->m_MouseCaptured);
	desktop.ContentScale = { 2.0f, 2.0f };
	fixture.Events.clear();
	fixture.Window->OnContentScale();
	EXPECT_EQ(fixture.Window->GetConversionSize(), glm::vec2(800.0f, 400.0f));
	for (const auto& event : fixture.Events)
		EXPECT_NE(event.Type, EventType::WindowMoved) << event.Text;

	fixture.Window->OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
	EXPECT_FALSE(fixture.Window->m_MouseCaptured);
	fixture.Events.clear();
	fixture.Window->OnCursorPos(100.0, 50.0);
	ASSERT_EQ(fixture.Events.size(), 2u);
	EXPECT_EQ(fixture.Events[0].Text, "WindowMovedEvent: Logical(80, 40)");
	EXPECT_EQ(fixture.Events[1].Text, "MouseMovedEvent: 40, 20");
	EXPECT_EQ(fixture.Window->GetConversionSize(), glm::vec2(400.0f, 200.0f));
}

TEST(GLFWWindowTest, SecondButtonNeitherCapturesNorReleasesTheCapture)
{
	ScriptedDesktop desktop;
	NullPlatformWindow fixture(desktop);
	fixture.Window->OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
	fixture.Window->OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
	fixture.Window->OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
	EXPECT_TRUE(fixture.Window->m_MouseCaptured);
	fixture.Window->OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
	EXPECT_FALSE(fixture.Window->m_MouseCaptured);
}

TEST(GLFWWindowTest, MaximizeTogglesBetweenWorkAreaAndThreeQuartersOfIt)
{
	ScriptedDesktop desktop;
	desktop.WorkArea = MonitorRect{ 0, 25, 1000, 801 };
	desktop.WindowPos = { 40, 60 };
	desktop.WindowSize = { 640, 480 };
	NullPlatformWindow fixture(desktop);

	fixture.Window->Maximize();
	EXPECT_EQ(desktop.WindowPos, glm::ivec2(0, 25));
	EXPECT_EQ(desktop.WindowSize, glm::ivec2(1000, 801));
	fixture.Window->Maximize();
	EXPECT_EQ(desktop.WindowPos, glm::ivec2(125, 125));
	EXPECT_EQ(desktop.WindowSize, glm::ivec2(750, 600));

	desktop.WorkArea.reset();
	fixture.Window->Maximize();
	EXPECT_EQ(desktop.WindowSize, glm::ivec2(750, 600));
}

// The work area of a monitor right of another, below a 30-pixel panel.
TEST(GLFWWindowTest, CenterWindowUsesTheWorkAreaPosition)
{
	ScriptedDesktop desktop;
	desktop.WorkArea = MonitorRect{ 1600, 30, 1920, 1050 };
	desktop.WindowSize = { 800, 600 };
	NullPlatformWindow fixture(desktop);
	fixture.Window->CenterWindow();
	EXPECT_EQ(desktop.WindowPos, glm::ivec2(1600 + 960 - 400, 30 + 525 - 300));
}

TEST(GLFWWindowTest, CallbacksRaiseTheirEvents)
{
	ScriptedDesktop desktop;
	desktop.WindowSize = { 2000, 1000 };
	WindowSpecification specification;
	specification.ScalingFactor = 2.0f;
	NullPlatformWindow fixture(desktop, specification);
	fixture.Record();

	fixture.Window->OnKey(GLFW_KEY_A, 0, GLFW_REPEAT, 0);
	fixture.Window->OnKey(GLFW_KEY_A, 0, 7, 0);
	fixture.Window->OnChar(0x1F600);
	fixture.Window->OnScroll(0.0, 3.0);
	fixture.Window->OnWindowPos(400, 100);
	fixture.Window->OnIconify(1);
	fixture.Window->OnClose();
	const std::vector<std::string> expected = {
		"KeyPressedEvent: 65 (1 repeats)",
		"KeyTypedEvent: 128512",
		"MouseScrolledEvent: 0, 3",
		"WindowMovedEvent: Logical(200, 50)",
		"WindowMinimize",
		"WindowClose",
	};
	ASSERT_EQ(fixture.Events.size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i)
		EXPECT_EQ(fixture.Events[i].Text, expected[i]);
}

TEST(GLFWWindowTest, EventsCarryTheirNamesAndCategories)
{
	int hit = 0;
	const KeyTypedEvent typed(0x1F600);
	EXPECT_EQ(typed.GetCodePoint(), 0x1F600u);
	EXPECT_EQ(uint16_t(typed.GetKeyCode()), 0xF600);
	const struct { const Event& Value; const char* Name; uint32_t Categories; } cases[] = {
		{ typed, "KeyTyped", 6 },
		{ KeyReleasedEvent(KeyCode::A), "KeyReleased", 6 },
		{ MouseButtonPressedEvent(MouseButton::Left), "MouseButtonPressed", 10 },
		{ MouseMovedEvent(1.0f, 2.0f), "MouseMoved", 10 },
		{ WindowTitleBarHitTestEvent(1.0f, 2.0f, hit), "WindowTitleBarHitTest", 1 },
		{ WindowPixelScaleChangedEvent(1.5f), "WindowPixelScaleChanged", 1 },
	};
	for (const auto& c : cases)
	{
		EXPECT_STREQ(c.Value.GetName(), c.Name);
		EXPECT_EQ(c.Value.GetCategoryFlags(), c.Categories) << c.Name;
	}
}

TEST(GLFWWindowTest, TitleBarQuestionReachesTheHandlerInLogicalUnits)
{
	ScriptedDesktop desktop;
	desktop.WindowSize = { 2000, 1000 };
	WindowSpecification specification;
	specification.ScalingFactor = 2.0f;
	NullPlatformWindow fixture(desktop, specification);
	glm::vec2 asked{ -1.0f };
	fixture.Window->SetEventCallback([&](Event& event) {
		EventDispatcher(event).Dispatch<WindowTitleBarHitTestEvent>([&](WindowTitleBarHitTestEvent& e) {
			asked = { e.GetX(), e.GetY() };
			e.SetHit(true);
			return true;
		});
	});
	int hit = 0;
	glfwInputTitlebarHitTest(fixture.Window->GetNativeWindow(), 300, 20, &hit);
	EXPECT_EQ(hit, 1);
	EXPECT_EQ(asked, glm::vec2(150.0f, 10.0f));
}

void FirstHitTest(GLFWwindow*, int, int, int* hit) { *hit = 1; }
void SecondHitTest(GLFWwindow*, int, int, int* hit) { *hit = 2; }

TEST(GLFWAdditionsTest, HitTestCallbackIsStoredReplacedAndReadBack)
{
	// Not initialised: nothing stored.
	GLFWwindow* const someWindow = reinterpret_cast<GLFWwindow*>(0x10);
	EXPECT_EQ(glfwSetTitlebarHitTestCallback(someWindow, FirstHitTest), nullptr);

	glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_NULL);
	ASSERT_EQ(glfwInit(), GLFW_TRUE);
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
	GLFWwindow* window = glfwCreateWindow(64, 64, "hit test", nullptr, nullptr);
	ASSERT_NE(window, nullptr);
	int hit = 7;
	glfwInputTitlebarHitTest(window, 1, 1, &hit);
	EXPECT_EQ(hit, 7) << "without a callback the preset answer stays";

	EXPECT_EQ(glfwSetTitlebarHitTestCallback(window, FirstHitTest), nullptr);
	EXPECT_EQ(glfwSetTitlebarHitTestCallback(window, SecondHitTest), &FirstHitTest);
	glfwInputTitlebarHitTest(window, 1, 1, &hit);
	EXPECT_EQ(hit, 2);
	EXPECT_EQ(glfwSetTitlebarHitTestCallback(window, nullptr), &SecondHitTest);
	EXPECT_EQ(glfwSetTitlebarHitTestCallback(window, nullptr), nullptr);
	glfwDestroyWindow(window);
	glfwTerminate();
}

TEST(GLFWWindowTest, WindowsShareOneGLFWLifetime)
{
	ScriptedDesktop desktop;
	NullPlatformWindow first(desktop);
	NullPlatformWindow second(desktop);
	first.Window = nullptr;
	EXPECT_EQ(glfwGetPlatform(), GLFW_PLATFORM_NULL);
	second.Window = nullptr;
	EXPECT_EQ(glfwGetPlatform(), 0);

	// A window made after the last one went initialises GLFW again.
	NullPlatformWindow third(desktop);
	EXPECT_EQ(glfwGetPlatform(), GLFW_PLATFORM_NULL);
}

} // namespace Vorna
