#include "Vorna/Renderer/RenderCommandQueue.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/Renderer.h"

#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <csignal>
#include <memory>
#include <vector>

namespace Vorna {

namespace {

void Nothing(void*) {}

class RenderCommandQueueTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }

	RenderCommandQueue m_Queue;
};

} // namespace

TEST_F(RenderCommandQueueTest, EntriesTakeA16ByteHeaderAndAPayloadRoundedTo8Bytes)
{
	const std::pair<uint32_t, uint64_t> cases[] = { { 0, 16 }, { 1, 24 }, { 8, 24 }, { 9, 32 }, { 16, 32 } };
	for (const auto& [payload, entry] : cases)
	{
		const uint64_t before = m_Queue.GetUsedBytes();
		void* slot = m_Queue.Allocate(&Nothing, payload);
		ASSERT_NE(slot, nullptr);
		RenderCommandQueue::Publish(slot);
		EXPECT_EQ(m_Queue.GetUsedBytes() - before, entry) << payload;
		// Every payload starts 16 bytes into its entry, at a multiple of 8.
		EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % 8, 0u);
	}
	m_Queue.Execute();
	EXPECT_EQ(m_Queue.GetLastCommandCount(), 5u);
	EXPECT_EQ(m_Queue.GetLastUsedBytes(), 16u + 24 + 24 + 32 + 32);
}

TEST_F(RenderCommandQueueTest, AnEntryEndingAtTheBufferEndFitsAndOneByteMoreIsRefusedUnchanged)
{
	// Fill to exactly 8 bytes short of the end with large entries, then one 8-byte-short probe.
	constexpr uint32_t Chunk = 1u << 20;
	uint64_t remaining = RenderCommandQueue::BufferSize;
	while (remaining >= RenderCommandQueue::EntrySize(Chunk) + 64)
	{
		RenderCommandQueue::Publish(m_Queue.Allocate(&Nothing, Chunk));
		remaining -= RenderCommandQueue::EntrySize(Chunk);
	}
	const uint32_t lastPayload = uint32_t(remaining - RenderCommandQueue::HeaderSize);
	const uint32_t countBefore = m_Queue.GetCommandCount();
	const uint64_t usedBefore = m_Queue.GetUsedBytes();

	EXPECT_EQ(m_Queue.Allocate(&Nothing, lastPayload + 1), nullptr);
	EXPECT_EQ(m_Queue.GetCommandCount(), countBefore);
	EXPECT_EQ(m_Queue.GetUsedBytes(), usedBefore);
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"),
		::testing::HasSubstr(fmt::format("RenderCommandQueue::Allocate - Command buffer overflow! Needed {} bytes, only {} remaining. Commands queued: {}",
			remaining + 8, remaining, countBefore)));

	void* last = m_Queue.Allocate(&Nothing, lastPayload);
	ASSERT_NE(last, nullptr);
	RenderCommandQueue::Publish(last);
	EXPECT_EQ(m_Queue.GetUsedBytes(), RenderCommandQueue::BufferSize);
}

TEST_F(RenderCommandQueueTest, RunsInOrderIncludingEntriesAddedWhileRunningAndDestroysEachClosure)
{
	std::vector<int> order;
	auto token = std::make_shared<int>(0);
	EnqueueCommand(m_Queue, [&order, token] { order.push_back(1); });
	EnqueueCommand(m_Queue, [this, &order] {
		order.push_back(2);
		EnqueueCommand(m_Queue, [&order] { order.push_back(4); });
	});
	EnqueueCommand(m_Queue, [&order] { order.push_back(3); });
	EXPECT_EQ(token.use_count(), 2);

	m_Queue.Execute();
	EXPECT_EQ(order, (std::vector<int>{ 1, 2, 3, 4 }));
	EXPECT_EQ(token.use_count(), 1);
	EXPECT_EQ(m_Queue.GetCommandCount(), 0u);
	EXPECT_EQ(m_Queue.GetMaxCommandCount(), 4u);

	m_Queue.Execute();
	EXPECT_EQ(m_Queue.GetLastCommandCount(), 0u);
	EXPECT_EQ(m_Queue.GetLastUsedBytes(), 0u);
	EXPECT_EQ(m_Queue.GetMaxCommandCount(), 4u);
}

// The renderer's pair: immediate submission runs at once, a recorded command waits for the swap.
class RendererSubmitTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		Renderer::Init();
	}
	void TearDown() override
	{
		Renderer::EndImmediateSubmission();
		Renderer::Shutdown();
		Log::Shutdown();
	}
};

TEST_F(RendererSubmitTest, ImmediateModeRunsBeforeSubmitReturnsAndQueuesNothing)
{
	int runs = 0;
	Renderer::BeginImmediateSubmission();
	Renderer::Submit([&runs] { ++runs; });
	EXPECT_EQ(runs, 1);
	EXPECT_EQ(Renderer::GetRenderCommandQueue().GetCommandCount(), 0u);

	Renderer::EndImmediateSubmission();
	Renderer::Submit([&runs] { ++runs; });
	EXPECT_EQ(runs, 1);
	Renderer::SwapQueues();
	Renderer::RT_ExecuteHandedOverQueue();
	EXPECT_EQ(runs, 2);
	Renderer::SwapQueues();
	EXPECT_EQ(Renderer::GetRenderQueueSubmissionIndex(), 0u);
}

// Threads keep submitting while the frame side hands queues over and executes them: every command
// runs exactly once and none runs half-built or in a queue handed over before it was reserved.
TEST_F(RendererSubmitTest, CommandsSubmittedDuringHandOversRunExactlyOnce)
{
	constexpr int PerThread = 20000;
	std::vector<std::atomic<int>> runs(2 * PerThread);
	std::atomic<int> finished = 0;
	std::vector<std::thread> submitters;
	for (int t = 0; t < 2; ++t)
	{
		submitters.emplace_back([&, t] {
			for (int i = 0; i < PerThread; ++i)
			{
				// A closure larger than a pointer, built field by field in its slot.
				const std::array<int, 6> payload = { t, i, t * PerThread + i, 7, 8, 9 };
				Renderer::Submit([&runs, payload] { runs[size_t(payload[2])].fetch_add(payload[3] - 6); });
			}
			++finished;
		});
	}
	while (finished < 2)
	{
		Renderer::SwapQueues();
		Renderer::RT_ExecuteHandedOverQueue();
	}
	for (std::thread& submitter : submitters)
		submitter.join();
	Renderer::SwapQueues();
	Renderer::RT_ExecuteHandedOverQueue();

	int wrong = 0;
	for (const std::atomic<int>& count : runs)
		wrong += count.load() != 1;
	EXPECT_EQ(wrong, 0);
}

TEST_F(RendererSubmitTest, OverflowLogsItsMessageThenFailsTheVerifyAndAborts)
{
	struct Large
	{
		std::array<uint8_t, 1 << 20> Bytes;
		void operator()() const {}
	};
	EXPECT_EXIT(
		{
			auto large = std::make_unique<Large>();
			for (int i = 0; i < 11; ++i)
				Renderer::Submit(*large);
		},
		::testing::KilledBySignal(SIGABRT), "Verify Failed \\(");

	// The child logged into this test's folder: the overflow first, then the failed verify.
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	const size_t overflow = log.find("RenderCommandQueue::Allocate - Command buffer overflow! Needed 1048592 bytes, only ");
	ASSERT_NE(overflow, std::string::npos) << log;
	EXPECT_THAT(log.substr(overflow), ::testing::ContainsRegex("remaining. Commands queued: 9"));
	EXPECT_NE(log.find("Verify Failed (", overflow), std::string::npos);
}

} // namespace Vorna
