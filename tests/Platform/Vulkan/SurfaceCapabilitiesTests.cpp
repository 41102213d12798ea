#include "Vorna/Platform/Vulkan/SurfaceCapabilities.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DeviceCreationParameters.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vulkan/vulkan_core.h>

namespace Vorna {

namespace {

constexpr uint32_t Fifo = VK_PRESENT_MODE_FIFO_KHR;
constexpr uint32_t Immediate = VK_PRESENT_MODE_IMMEDIATE_KHR;

// A surface like a desktop's: 2..8 images, a 1280x720 current extent, BGRA8 UNORM, every mode.
SurfaceCapabilityRecord DesktopSurface()
{
	SurfaceCapabilityRecord surface;
	surface.MinImageCount = 2;
	surface.MaxImageCount = 8;
	surface.CurrentWidth = 1280;
	surface.CurrentHeight = 720;
	surface.Formats = { { VK_FORMAT_B8G8R8A8_UNORM, 0 } };
	surface.PresentModes = { Fifo, Immediate };
	return surface;
}

DeviceCreationParameters Requested()
{
	DeviceCreationParameters parameters;
	parameters.swapChainImageCount = 3;
	parameters.maxFramesInFlight = 2;
	parameters.swapChainFormat = RHI::Format::BGRA8_UNORM;
	return parameters;
}

struct SurfaceCase
{
	const char* Name;
	std::function<void(SurfaceCapabilityRecord&, DeviceCreationParameters&)> Arrange;
	bool Result;
	std::function<void(const DeviceCreationParameters&)> Check;
	const char* LogLine; // expected in the log; empty: no warning or error at all
};

void PrintTo(const SurfaceCase& c, std::ostream* out)
{
	*out << c.Name;
}

class SurfaceCapabilitiesTest : public ::testing::TestWithParam<SurfaceCase>
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }
};

} // namespace

TEST_P(SurfaceCapabilitiesTest, CorrectsTheParametersToTheSurface)
{
	const SurfaceCase& c = GetParam();
	SurfaceCapabilityRecord surface = DesktopSurface();
	DeviceCreationParameters parameters = Requested();
	c.Arrange(surface, parameters);

	EXPECT_EQ(ApplySurfaceCapabilities(parameters, surface), c.Result);
	c.Check(parameters);
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	if (*c.LogLine)
		EXPECT_THAT(log, ::testing::HasSubstr(c.LogLine));
	else
		EXPECT_THAT(log, ::testing::Not(::testing::ContainsRegex("\\[(warning|error)\\]")));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceCapabilitiesTest,
	::testing::Values(
		SurfaceCase{ "ThreeImagesWithinLimits", [](auto&, auto&) {}, true, [](const auto& p) { EXPECT_EQ(p.swapChainImageCount, 3u); }, "" },
		SurfaceCase{ "ThreeRaisedToFour",
			[](auto& s, auto&) {
				s.MinImageCount = 4;
				s.MaxImageCount = 8;
			},
			true, [](const auto& p) { EXPECT_EQ(p.swapChainImageCount, 4u); },
			"[Renderer] Clamping swap chain image count from 3 to 4 to satisfy surface limits [4..8]" },
		SurfaceCase{ "NoMaximumNeverLowers",
			[](auto& s, auto& p) {
				s.MaxImageCount = 0;
				p.swapChainImageCount = 12;
			},
			true, [](const auto& p) { EXPECT_EQ(p.swapChainImageCount, 12u); }, "" },
		SurfaceCase{ "ZeroImagesBecomeTheMinimumOfOne",
			[](auto& s, auto& p) {
				s.MinImageCount = 1;
				p.swapChainImageCount = 0;
				p.maxFramesInFlight = 1;
			},
			true, [](const auto& p) { EXPECT_EQ(p.swapChainImageCount, 1u); }, "" },
		SurfaceCase{ "ThreeFramesWithTwoImages",
			[](auto& s, auto& p) {
				s.MaxImageCount = 2;
				p.swapChainImageCount = 2;
				p.maxFramesInFlight = 3;
			},
			true, [](const auto& p) { EXPECT_EQ(p.maxFramesInFlight, 2u); },
			"[Renderer] Clamping maxFramesInFlight from 3 to 2 based on swapchain image count" },
		SurfaceCase{ "CurrentExtentWins",
			[](auto& s, auto&) {
				s.CurrentWidth = 1600;
				s.CurrentHeight = 900;
			},
			true,
			[](const auto& p) {
				EXPECT_EQ(p.backBufferWidth, 1600u);
				EXPECT_EQ(p.backBufferHeight, 900u);
			},
			"[Renderer] Clamping back buffer size from 1280x720 to 1600x900 based on surface limits" },
		SurfaceCase{ "ExtentLeftToTheSwapChainKeepsTheRequest",
			[](auto& s, auto&) {
				s.CurrentWidth = 0xFFFFFFFF;
				s.CurrentHeight = 0xFFFFFFFF;
			},
			true, [](const auto& p) { EXPECT_EQ(p.backBufferWidth, 1280u); }, "" },
		SurfaceCase{ "ExtentLeftToTheSwapChainIsClampedToTheMaximum",
			[](auto& s, auto&) {
				s.CurrentWidth = 0xFFFFFFFF;
				s.MaxWidth = 1024;
				s.MaxHeight = 512;
			},
			true,
			[](const auto& p) {
				EXPECT_EQ(p.backBufferWidth, 1024u);
				EXPECT_EQ(p.backBufferHeight, 512u);
			},
			"from 1280x720 to 1024x512" },
		SurfaceCase{ "OnlySrgbOfferedFallsBackToSbgra",
			[](auto& s, auto&) { s.Formats = { { VK_FORMAT_B8G8R8A8_SRGB, 0 }, { VK_FORMAT_A2B10G10R10_UNORM_PACK32, 0 } }; }, true,
			[](const auto& p) { EXPECT_EQ(p.swapChainFormat, RHI::Format::SBGRA8_UNORM); },
			"[Renderer] Requested swap chain format is not supported by the surface. Falling back to a supported format" },
		SurfaceCase{ "UnormPreferredOverAnSrgbListedFirst",
			[](auto& s, auto& p) {
				s.Formats = { { VK_FORMAT_B8G8R8A8_SRGB, 0 }, { VK_FORMAT_B8G8R8A8_UNORM, 0 } };
				p.swapChainFormat = RHI::Format::RGBA8_UNORM;
			},
			true, [](const auto& p) { EXPECT_EQ(p.swapChainFormat, RHI::Format::BGRA8_UNORM); }, "Falling back to a supported format" },
		SurfaceCase{ "OneUndefinedPairAcceptsAnyFormat",
			[](auto& s, auto& p) {
				s.Formats = { { VK_FORMAT_UNDEFINED, 0 } };
				p.swapChainFormat = RHI::Format::RGBA8_UNORM;
			},
			true, [](const auto& p) { EXPECT_EQ(p.swapChainFormat, RHI::Format::RGBA8_UNORM); }, "" },
		SurfaceCase{ "NoFormatAtAll", [](auto& s, auto&) { s.Formats.clear(); }, false, [](const auto&) {},
			"[Renderer] Surface does not support the requested swap chain format and no compatible fallback is available" },
		SurfaceCase{ "FifoOnlyWithVsyncOff",
			[](auto& s, auto& p) {
				s.PresentModes = { Fifo };
				p.vsyncEnabled = false;
			},
			true, [](const auto& p) { EXPECT_TRUE(p.vsyncEnabled); }, "[Renderer] Immediate present mode is not supported; enabling vsync" },
		SurfaceCase{ "FifoOnlyWithVsyncOnIsNotChecked",
			[](auto& s, auto& p) {
				s.PresentModes = { Fifo };
				p.vsyncEnabled = true;
			},
			true, [](const auto& p) { EXPECT_TRUE(p.vsyncEnabled); }, "" },
		SurfaceCase{ "PresentQueueCannotPresent", [](auto& s, auto&) { s.PresentSupported = false; }, false, [](const auto&) {},
			"[Renderer] Selected queue family cannot present to the current surface" }),
	[](const ::testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.Name); });

} // namespace Vorna
