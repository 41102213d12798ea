#include "Vorna/Core/NullWindow.h"

#include "Vorna/Renderer/RendererAPI.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {

struct NullWindowSizeCase
{
	float Width, Height, Scale;
	glm::vec2 Logical;
	uint32_t PixelWidth, PixelHeight;
};

void PrintTo(const NullWindowSizeCase& c, std::ostream* stream)
{
	*stream << c.Width << "x" << c.Height << " scale " << c.Scale;
}

class NullWindowSizeTest : public ::testing::TestWithParam<NullWindowSizeCase>
{
};

TEST_P(NullWindowSizeTest, AnswersFromItsSpecification)
{
	const NullWindowSizeCase& c = GetParam();
	WindowSpecification specification;
	specification.Width = c.Width;
	specification.Height = c.Height;
	specification.ScalingFactor = c.Scale;
	const NullWindow window(specification);

	EXPECT_EQ(window.GetLogicalSize(), c.Logical);
	EXPECT_EQ(window.GetOsSize(), glm::vec2(c.Width, c.Height));
	EXPECT_EQ(window.GetFramebufferPixelSize(), std::make_pair(c.PixelWidth, c.PixelHeight));
}

INSTANTIATE_TEST_SUITE_P(Sizes, NullWindowSizeTest,
	::testing::Values(
		NullWindowSizeCase{ 1600.0f, 900.0f, 2.0f, { 800.0f, 450.0f }, 1600, 900 },
		NullWindowSizeCase{ 1600.0f, 900.0f, 0.5f, { 3200.0f, 1800.0f }, 1600, 900 },
		NullWindowSizeCase{ 1600.9f, 900.0f, 1.0f, { 1600.9f, 900.0f }, 1600, 900 }));

TEST(NullWindowTest, StaysInvisibleAndKeepsItsSpecification)
{
	WindowSpecification specification;
	specification.Title = "Headless";
	NullWindow window(specification);

	window.Show();
	window.SetAdditionalScalingFactor(0.5f);
	EXPECT_FALSE(window.IsVisible());
	EXPECT_EQ(window.GetTitle(), "Headless");
	EXPECT_EQ(window.GetLogicalSize(), glm::vec2(3200.0f, 1800.0f));
	EXPECT_EQ(window.GetDeviceManager(), nullptr);
	EXPECT_EQ(window.GetSwapChain(), nullptr);
}

class WindowFactoryTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override
	{
		RendererAPI::SetAPI(RendererAPIType::Vulkan);
		Window::SetWindowSystemFactory({});
		Log::Shutdown();
	}
};

TEST_F(WindowFactoryTest, ChoosesTheWindowByRendererAPI)
{
	Ref<Window> systemWindow = Ref<NullWindow>::Create(WindowSpecification{});
	Window::SetWindowSystemFactory([&](const WindowSpecification&) { return systemWindow; });

	EXPECT_EQ(Window::Create({}), systemWindow) << "Vulkan: the window system's window";

	RendererAPI::SetAPI(RendererAPIType::None);
	const Ref<Window> headless = Window::Create({});
	EXPECT_NE(headless, systemWindow);
	EXPECT_NE(dynamic_cast<NullWindow*>(headless.Raw()), nullptr);
}

// A headless run has no title bar to show it, so the log shows every title instead.
TEST_F(WindowFactoryTest, NullWindowKeepsAndLogsTheTitleItIsGiven)
{
	NullWindow window(WindowSpecification{});
	window.SetTitle("Arena (Lab) - Pindo Engine 2026.1");

	EXPECT_EQ(window.GetTitle(), "Arena (Lab) - Pindo Engine 2026.1");
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("[Window] Window title: Arena (Lab) - Pindo Engine 2026.1"));
}

TEST_F(WindowFactoryTest, VulkanWithoutAWindowSystemFallsBackToANullWindowWithAWarning)
{
	WindowSpecification specification;
	specification.Title = "Editor";
	const Ref<Window> window = Window::Create(specification);

	EXPECT_NE(dynamic_cast<NullWindow*>(window.Raw()), nullptr);
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("[warning] VORNA: [Core] No window system is in this build; 'Editor' runs in a null window"));
}

} // namespace Vorna
