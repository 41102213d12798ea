#include "Vorna/Renderer/Renderer.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/RendererTransferQueue.h"

#include "Support/HeadlessApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorna {

namespace {

struct ReleaseCase
{
	uint32_t FramesInFlight;
	int ReleaseFrame; // the frame, counted from 1, whose recording hands over the release
	int RunFrame;     // the frame in whose BeginFrame it runs
};

void PrintTo(const ReleaseCase& c, std::ostream* out)
{
	*out << c.FramesInFlight << " in flight, released in frame " << c.ReleaseFrame;
}

class ReleaseTimingTest : public ::testing::TestWithParam<ReleaseCase>
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override
	{
		g_ApplicationRunning = true;
		Log::Shutdown();
	}
};

// Hands over one release while recording a chosen frame and notes the frame in which it runs.
class ReleasingLayer : public Layer
{
public:
	ReleasingLayer(const int& frame, int releaseFrame, int& ranInFrame)
		: Layer("Releasing"), m_Frame(frame), m_ReleaseFrame(releaseFrame), m_RanInFrame(ranInFrame) {}

	void OnUpdate(Timestep) override
	{
		if (m_Frame == m_ReleaseFrame)
			Renderer::SubmitResourceFree([this] { m_RanInFrame = m_Frame; });
	}

private:
	const int& m_Frame;
	int m_ReleaseFrame;
	int& m_RanInFrame;
};

} // namespace

TEST_P(ReleaseTimingTest, AReleaseRunsFramesInFlightFramesLater)
{
	const ReleaseCase& c = GetParam();
	ApplicationSpecification specification = TestSupport::HeadlessApplicationSpecification();
	specification.RenderConfig.FramesInFlight = c.FramesInFlight;
	Application application(specification);

	int frame = 0;
	int ranInFrame = 0;
	application.PushLayer(new ReleasingLayer(frame, c.ReleaseFrame, ranInFrame));
	for (frame = 1; frame <= c.ReleaseFrame + 5; ++frame)
		application.SubmitFrame(true);
	EXPECT_EQ(ranInFrame, c.RunFrame);
}

INSTANTIATE_TEST_SUITE_P(FramesInFlight, ReleaseTimingTest,
	::testing::Values(ReleaseCase{ 2, 10, 12 }, ReleaseCase{ 3, 10, 13 }, ReleaseCase{ 2, 1, 3 }, ReleaseCase{ 3, 5, 8 }));

TEST(RendererReleaseTest, ImmediateSubmissionReleasesAtOnce)
{
	int runs = 0;
	Renderer::BeginImmediateSubmission();
	Renderer::SubmitResourceFree([&runs] { ++runs; });
	Renderer::EndImmediateSubmission();
	EXPECT_EQ(runs, 1);
}

TEST(RendererTransferQueueTest, WorkSubmittedWhileDrainingRunsAtTheNextDrain)
{
	RendererTransferQueue queue;
	std::vector<std::string> ran;
	queue.Submit([&] {
		ran.push_back("first");
		EXPECT_EQ(queue.GetPendingCount(), 0u);
		queue.Submit([&] { ran.push_back("added while draining"); });
	});
	queue.Submit([&] { ran.push_back("second"); });

	queue.Drain();
	EXPECT_EQ(ran, (std::vector<std::string>{ "first", "second" }));
	EXPECT_EQ(queue.GetPendingCount(), 1u);
	queue.Drain();
	EXPECT_EQ(ran.back(), "added while draining");
	EXPECT_EQ(queue.GetPendingCount(), 0u);
}

TEST(RendererCapabilitiesTest, VendorNamesComeFromThePciVendorId)
{
	const std::pair<uint32_t, const char*> cases[] = { { 0x1002, "AMD" }, { 0x10DE, "NVIDIA" }, { 0x13B5, "ARM" }, { 0x8086, "INTEL" },
		{ 0x10005, "Unknown" }, { 0, "Unknown" } };
	for (const auto& [vendor, name] : cases)
		EXPECT_STREQ(Utils::VendorIDToString(vendor), name) << std::hex << vendor;
}

TEST(RendererMemoryTest, WithoutADeviceEveryFigureIsZero)
{
	const GPUMemoryStats stats = Renderer::GetGPUMemoryStats();
	EXPECT_EQ(stats.TotalBytes, 0u);
	EXPECT_EQ(stats.DeviceLocalBudget, 0u);
	EXPECT_FALSE(stats.BudgetValid);
}

} // namespace Vorna
