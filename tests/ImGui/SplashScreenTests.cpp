#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/ImGuiFonts.h"
#include "Vorna/ImGui/SplashScreen.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>

namespace Vorna {
namespace {

constexpr const char* k_SplashWindow = "Pindo Engine 2026.1##VornaStartupSplash";

// A splash screen and its layer drawn into a bare ImGui context.
class SplashScreenTest : public ::testing::Test
{
protected:
	SplashScreenTest()
	{
		const std::string fonts = "/usr/share/fonts/truetype/dejavu/";
		ImGuiEx::Fonts::Add({ .FontName = "SplashTitle", .FilePath = fonts + "DejaVuSans-Bold.ttf", .Size = 56.0f });
		ImGuiEx::Fonts::Add({ .FontName = "SplashSubtitle", .FilePath = fonts + "DejaVuSans.ttf", .Size = 32.0f });
		ImGuiEx::Fonts::Add({ .FontName = "SplashStatus", .FilePath = fonts + "DejaVuSans.ttf", .Size = 24.0f });
		ImGui::GetStyle().AntiAliasedFill = false;
	}
	~SplashScreenTest() override { ImGuiEx::Fonts::Clear(); }

	// Draws one frame and returns the splash window's vertices.
	const ImVector<ImDrawVert>& Draw()
	{
		m_Driver.Frame([] {}, [this] { m_Layer->OnImGuiRender(); });
		return ImGui::FindWindowByName(k_SplashWindow)->DrawList->VtxBuffer;
	}

	// The horizontal extent of the vertices drawn in a style colour; empty when there are none.
	std::pair<float, float> ExtentOf(ImGuiCol colour)
	{
		const ImVector<ImDrawVert>& vertices = Draw();
		ImU32 wanted = ImGui::GetColorU32(colour);
		float left = FLT_MAX, right = -FLT_MAX;
		for (const ImDrawVert& vertex : vertices)
		{
			if (vertex.col != wanted)
				continue;
			left = std::min(left, vertex.pos.x);
			right = std::max(right, vertex.pos.x);
		}
		return { left, right };
	}

	Testing::ImGuiExFrameDriver m_Driver;
	SplashScreen m_Splash;
	std::unique_ptr<Layer> m_Layer{ m_Splash.CreateLayer() };
};

TEST_F(SplashScreenTest, ShowsTheProgressBarOnlyForProgress)
{
	EXPECT_EQ(m_Splash.GetStatus(), "Starting...");
	EXPECT_LT(m_Splash.GetProgress(), 0.0f);
	EXPECT_EQ(ExtentOf(ImGuiCol_FrameBg).first, FLT_MAX) << "a fresh splash has no bar";

	m_Splash.SetProgress(1.5f);
	EXPECT_FLOAT_EQ(m_Splash.GetProgress(), 1.0f);
	auto [frameLeft, frameRight] = ExtentOf(ImGuiCol_FrameBg);
	auto [fillLeft, fillRight] = ExtentOf(ImGuiCol_PlotHistogram);
	EXPECT_NEAR(fillRight, frameRight, 2.0f) << "a full bar";
	EXPECT_GT(frameRight - frameLeft, 0.9f * 960.0f * 0.96f);

	m_Splash.SetProgress(0.5f);
	std::tie(fillLeft, fillRight) = ExtentOf(ImGuiCol_PlotHistogram);
	EXPECT_NEAR(fillRight - frameLeft, 0.5f * (frameRight - frameLeft), 3.0f) << "half a bar";

	m_Splash.SetProgress(-1.0f);
	EXPECT_EQ(ExtentOf(ImGuiCol_FrameBg).first, FLT_MAX) << "-1 hides the bar";
}

// The status is text, never a format: each visible character is one glyph quad.
TEST_F(SplashScreenTest, ShowsTheStatusAsWritten)
{
	auto textVertices = [this] {
		const ImVector<ImDrawVert>& vertices = Draw();
		ImU32 text = ImGui::ColorConvertFloat4ToU32(ImVec4(0.1f, 0.1f, 0.1f, 1.0f));
		return std::count_if(vertices.begin(), vertices.end(), [text](const ImDrawVert& v) { return v.col == text; });
	};
	const int fixedGlyphs = 11 + 6; // "Pindo Engine" and "2026.1" without the space
	m_Splash.SetStatus("Loading %s %d%%");
	EXPECT_EQ(textVertices(), 4 * (fixedGlyphs + 13));
}

TEST_F(SplashScreenTest, CentresOnTheFirstMonitorsWorkArea)
{
	Draw();
	ImVec2 pos = ImGui::FindWindowByName(k_SplashWindow)->Pos;
	ImVec2 display = ImGui::GetIO().DisplaySize;
	EXPECT_FLOAT_EQ(pos.x, display.x * 0.5f - 480.0f) << "no monitors: the main viewport";
	EXPECT_FLOAT_EQ(pos.y, display.y * 0.5f - 240.0f);

	ImGuiPlatformMonitor monitor;
	monitor.MainPos = ImVec2(0.0f, 0.0f);
	monitor.MainSize = ImVec2(1920.0f, 1080.0f);
	monitor.WorkPos = ImVec2(100.0f, 40.0f);
	monitor.WorkSize = ImVec2(1800.0f, 1000.0f);
	ImGui::GetPlatformIO().Monitors.push_back(monitor);
	Draw();
	pos = ImGui::FindWindowByName(k_SplashWindow)->Pos;
	EXPECT_FLOAT_EQ(pos.x, 100.0f + 900.0f - 480.0f);
	EXPECT_FLOAT_EQ(pos.y, 40.0f + 500.0f - 240.0f);
}

TEST(SplashScreenLayerOutsideAFrame, DrawsNothing)
{
	SplashScreen splash;
	std::unique_ptr<Layer> layer(splash.CreateLayer());
	layer->OnImGuiRender(); // no ImGui context
	ImGuiContext* context = ImGui::CreateContext();
	layer->OnImGuiRender(); // a context between frames
	EXPECT_EQ(ImGui::FindWindowByName(k_SplashWindow), nullptr);
	ImGui::DestroyContext(context);
}

void CountFrame();
int s_Frames = 0;
void CountFrame()
{
	++s_Frames;
}

TEST(SplashScreenReport, UpdatesTheLiveSplashOrWarns)
{
	Log::Init();
	auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
	Log::GetCoreLogger()->sinks().push_back(sink);
	{
		SplashScreen splash;
		splash.SetFramePump(&CountFrame);
		SplashScreen::ReportProgress(0.5f, "Loading project...");
		EXPECT_FLOAT_EQ(splash.GetProgress(), 0.5f);
		EXPECT_EQ(splash.GetStatus(), "Loading project...");
		EXPECT_EQ(s_Frames, 1);
	}
	SplashScreen::ReportProgress(0.5f, "nobody listens");
	EXPECT_EQ(s_Frames, 1);
	std::vector<std::string> lines = sink->last_formatted();
	ASSERT_FALSE(lines.empty());
	EXPECT_NE(lines.back().find("Splashscreen::ReportProgress - no active splashscreen"), std::string::npos);
	Log::GetCoreLogger()->sinks().pop_back();
	Log::Shutdown();
}

} // namespace
} // namespace Vorna
