#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/ImGui/ImGuiFonts.h"
#include "Vorna/Editor/UserMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {
namespace {

using Type = UserMessage::Type;

constexpr float k_FontSize = 18.0f; // a one-line text is 18 px tall: boxes are 18 + 12 = 30 px
constexpr float k_FadeInStep = 0.1f; // two steps finish the 0.18 s fade-in

// Toasts drawn into the frame driver's panel window, whose top-left corner is the screen origin.
class UserMessageTest : public ::testing::Test
{
protected:
	UserMessageTest()
	{
		ImGuiEx::Fonts::Add({ .FontName = "Bold", .FilePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", .Size = k_FontSize });
		// Without anti-aliasing, a filled box's vertices lie on its outline.
		ImGui::GetStyle().AntiAliasedFill = false;
		ImGui::GetStyle().AntiAliasedLines = false;
	}
	~UserMessageTest() override
	{
		UserMessage::Clear();
		ImGuiEx::Fonts::Clear();
	}

	// One frame of Render; returns the vertices it added to the window's draw list.
	std::vector<ImDrawVert> Render(float deltaTime)
	{
		std::vector<ImDrawVert> added;
		m_Driver.Frame([&] {
			ImDrawList* drawList = ImGui::GetWindowDrawList();
			int before = drawList->VtxBuffer.Size;
			UserMessage::Render(deltaTime, ImVec2(0.0f, 0.0f), ImVec2(400.0f, 800.0f));
			added.assign(drawList->VtxBuffer.begin() + before, drawList->VtxBuffer.end());
		});
		return added;
	}

	void FinishFadeIn()
	{
		Render(k_FadeInStep);
		Render(k_FadeInStep);
	}

	void Click(ImVec2 at)
	{
		m_Driver.MoveMouse(at);
		Render(0.0f);
		m_Driver.Press();
		Render(0.0f);
		m_Driver.Release();
		Render(0.0f);
	}

	static UserMessage::ShownMessage Only()
	{
		std::vector<UserMessage::ShownMessage> messages = UserMessage::GetShownMessages();
		EXPECT_EQ(messages.size(), 1u);
		return messages.empty() ? UserMessage::ShownMessage{} : messages[0];
	}

	Testing::ImGuiExFrameDriver m_Driver;
};

TEST_F(UserMessageTest, FadesInCountsDownFadesOutAndExpires)
{
	int expired = 0;
	UserMessage::Show(Type::Info, "saved", 1.0f, [&] { ++expired; });

	struct Step
	{
		float DeltaTime;
		float TimeLeft;
		float Alpha;
		bool FadingIn;
	};
	const Step steps[] = {
		{ 0.0f, 1.0f, 0.0f, true },           // a delta time of 0 ages nothing
		{ 0.09f, 1.0f, 0.5f, true },          // half the fade-in; the timer waits
		{ 0.09f, 1.0f, 1.0f, false },
		{ 0.5f, 0.5f, 1.0f, false },          // counting down, fully shown
		{ 0.325f, 0.175f, 0.5f, false },      // halfway through the last 0.35 s
		{ 0.0f, 0.175f, 0.5f, false },
	};
	for (const Step& step : steps)
	{
		Render(step.DeltaTime);
		UserMessage::ShownMessage state = Only();
		EXPECT_NEAR(state.TimeLeft, step.TimeLeft, 1e-4f) << step.DeltaTime;
		EXPECT_NEAR(state.Alpha, step.Alpha, 1e-4f) << step.DeltaTime;
		EXPECT_EQ(state.FadingIn, step.FadingIn) << step.DeltaTime;
	}
	EXPECT_EQ(expired, 0);
	Render(0.2f);
	EXPECT_EQ(expired, 1);
	EXPECT_TRUE(UserMessage::GetShownMessages().empty());
}

TEST_F(UserMessageTest, ZeroDurationExpiresWithoutBeingDrawn)
{
	int expired = 0;
	UserMessage::Show(Type::Warning, "gone", 0.0f, [&] { ++expired; });
	UserMessage::Show(Type::Warning, "negative", -1.0f);
	EXPECT_TRUE(Render(1.0f / 60.0f).empty());
	EXPECT_EQ(expired, 1);
	EXPECT_TRUE(UserMessage::GetShownMessages().empty());
}

TEST_F(UserMessageTest, RepostingRefreshesTheTimerAndKeepsTheOpacity)
{
	int firstExpired = 0;
	int lastExpired = 0;
	UserMessage::Show(Type::Info, "build", 1.0f, [&] { ++firstExpired; });
	FinishFadeIn();
	Render(0.8f); // 0.2 s left: alpha 0.2 / 0.35
	const float fadedAlpha = 0.2f / 0.35f;
	EXPECT_NEAR(Only().Alpha, fadedAlpha, 1e-4f);

	UserMessage::Show(Type::Info, "build", 2.0f, [&] { ++firstExpired; });
	UserMessage::Show(Type::Info, "build", 2.0f, [&] { ++lastExpired; });
	UserMessage::ShownMessage refreshed = Only();
	EXPECT_FLOAT_EQ(refreshed.TimeLeft, 2.0f);
	Render(1.0f);
	EXPECT_NEAR(Only().Alpha, fadedAlpha, 1e-4f) << "kept until its last 0.35 s";
	Render(0.9f);
	EXPECT_NEAR(Only().Alpha, 0.1f / 0.35f, 1e-4f) << "the fade-out formula takes over";
	Render(0.2f);
	EXPECT_EQ(firstExpired, 0) << "replaced callbacks are never called";
	EXPECT_EQ(lastExpired, 1);

	UserMessage::Show(Type::Info, "same", 5.0f);
	UserMessage::Show(Type::Warning, "same", 5.0f);
	EXPECT_EQ(UserMessage::GetShownMessages().size(), 2u) << "another type is another message";
}

TEST_F(UserMessageTest, ErrorsAndSuccessesReplaceEachOtherSilently)
{
	int callbacks = 0;
	auto count = [&] { ++callbacks; };
	UserMessage::Show(Type::Success, "built", 5.0f, count, count);
	UserMessage::Show(Type::Info, "note", 5.0f);
	UserMessage::Show(Type::Success, "saved", 5.0f, count, count);
	UserMessage::Show(Type::Warning, "careful", 5.0f);
	UserMessage::Show(Type::Error, "failed", 5.0f, count);

	auto texts = [] {
		std::vector<std::string> out;
		for (const UserMessage::ShownMessage& state : UserMessage::GetShownMessages())
			out.push_back(state.Text);
		return out;
	};
	EXPECT_EQ(texts(), (std::vector<std::string>{ "note", "careful", "failed" }));
	UserMessage::Show(Type::Success, "fixed", 5.0f);
	EXPECT_EQ(texts(), (std::vector<std::string>{ "note", "careful", "fixed" }));
	UserMessage::Dismiss(Type::Warning);
	EXPECT_EQ(texts(), (std::vector<std::string>{ "note", "fixed" }));
	UserMessage::Clear();
	EXPECT_TRUE(texts().empty());
	Render(10.0f);
	EXPECT_EQ(callbacks, 0);
}

// The vertical extent of the vertices drawn in one colour.
std::pair<float, float> ExtentOf(const std::vector<ImDrawVert>& vertices, ImU32 colour)
{
	float top = FLT_MAX, bottom = -FLT_MAX;
	for (const ImDrawVert& vertex : vertices)
	{
		if (vertex.col != colour)
			continue;
		top = std::min(top, vertex.pos.y);
		bottom = std::max(bottom, vertex.pos.y);
	}
	return { top, bottom };
}

TEST_F(UserMessageTest, StacksBoxesOldestFirstBelowTheOrigin)
{
	UserMessage::Show(Type::Info, "first", 5.0f);
	UserMessage::Show(Type::Warning, "second", 5.0f);
	UserMessage::Show(Type::Error, "third", 5.0f);
	FinishFadeIn();
	std::vector<ImDrawVert> vertices = Render(0.0f);

	const ImU32 backgrounds[] = { IM_COL32(30, 30, 35, 255), IM_COL32(50, 38, 12, 255), IM_COL32(65, 25, 25, 255) };
	const float height = k_FontSize + 12.0f;
	for (int n = 0; n < 3; ++n)
	{
		auto [top, bottom] = ExtentOf(vertices, backgrounds[n]);
		float expectedTop = UserMessage::k_FirstBoxOffsetY + n * (height + UserMessage::k_BoxGap);
		EXPECT_NEAR(top, expectedTop, 0.01f) << n;
		EXPECT_NEAR(bottom, expectedTop + height, 0.01f) << n;
	}

	UserMessage::Box sliding = UserMessage::LayoutBox({ 12.0f, 50.0f }, { 40.0f, 14.0f }, 0.5f, true);
	EXPECT_FLOAT_EQ(sliding.Min.x, 12.0f - 15.0f) << "slides in from the left while fading in";
	EXPECT_FLOAT_EQ(sliding.Max.x - sliding.Min.x, 40.0f + 48.0f);
	EXPECT_FLOAT_EQ(sliding.Max.y - sliding.Min.y, 30.0f) << "at least 18 + 12 tall";
}

TEST_F(UserMessageTest, AClickErasesTheMessageAndSkipsItsExpiry)
{
	int clicked = 0;
	int expired = 0;
	UserMessage::Show(Type::Info, "open the log", 0.5f, [&] { ++expired; }, [&] { ++clicked; });
	UserMessage::Show(Type::Warning, "no handler", 5.0f);
	FinishFadeIn();

	const ImVec2 firstBox(30.0f, 65.0f);
	m_Driver.MoveMouse(firstBox);
	Render(0.0f);
	EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
	Click(firstBox);
	EXPECT_EQ(clicked, 1);
	ASSERT_EQ(Only().Text, "no handler");

	Click(firstBox); // the remaining message moved up; it has no click handler
	m_Driver.MoveMouse(firstBox);
	Render(0.0f);
	EXPECT_NE(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
	EXPECT_EQ(Only().Text, "no handler");
	Render(1.0f);
	EXPECT_EQ(expired, 0);
	EXPECT_EQ(clicked, 1);
}

TEST_F(UserMessageTest, CallbacksMayPostAndClearMessages)
{
	UserMessage::Show(Type::Error, "build failed", 5.0f, {}, [] {
		UserMessage::Clear();
		UserMessage::Show(Type::Info, "opening the log", 5.0f);
	});
	UserMessage::Show(Type::Info, "short", 0.0f, [] { UserMessage::Show(Type::Warning, "after expiry", 5.0f); });
	Render(k_FadeInStep);
	std::vector<UserMessage::ShownMessage> messages = UserMessage::GetShownMessages();
	ASSERT_EQ(messages.size(), 2u);
	EXPECT_EQ(messages[1].Text, "after expiry");

	FinishFadeIn();
	Click(ImVec2(30.0f, 65.0f));
	EXPECT_EQ(Only().Text, "opening the log");
}

TEST_F(UserMessageTest, PostsFromOtherThreadsWhileFramesRender)
{
	constexpr int k_Threads = 4;
	constexpr int k_PostsPerThread = 2500;
	constexpr int k_TextsPerThread = 25; // reposts refresh: each thread leaves 25 messages
	std::atomic<bool> go = false;
	std::vector<std::thread> posters;
	for (int t = 0; t < k_Threads; ++t)
	{
		posters.emplace_back([t, &go] {
			while (!go)
				std::this_thread::yield();
			Type type = t % 2 == 0 ? Type::Info : Type::Warning;
			for (int i = 0; i < k_PostsPerThread; ++i)
				UserMessage::Show(type, "thread " + std::to_string(t) + " message " + std::to_string(i % k_TextsPerThread), 1000.0f);
		});
	}
	go = true;
	for (int frame = 0; frame < 600; ++frame)
		Render(1.0f / 60.0f);
	for (std::thread& poster : posters)
		poster.join();
	EXPECT_EQ(UserMessage::GetShownMessages().size(), static_cast<size_t>(k_Threads * k_TextsPerThread));
}

} // namespace
} // namespace Vorna
