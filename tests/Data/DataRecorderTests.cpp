#include "Vorna/Core/Log.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Data/DataRecorder.h"
#include "Vorna/Data/TimeSliceBuffer.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace Vorna::Data {

namespace {

// A data writer with a small pool that keeps what it is given. With a delay it hands each batch
// back from a thread of its own that long after the batch was submitted, as a slow disk would.
class FakeWriter final : public DataWriter
{
public:
	FakeWriter(size_t poolSize, std::chrono::milliseconds delay) : m_Delay(delay)
	{
		for (size_t i = 0; i < poolSize; ++i)
		{
			auto batch = std::make_shared<TimeSliceBuffer>();
			batch->Init();
			m_Pool.push_back(batch);
		}
	}
	~FakeWriter() override
	{
		for (std::thread& returner : m_Returners)
			returner.join();
	}

	bool Init(const RecordingSessionInfo&, const DataConfig&) override { return true; }
	bool StartSession() override { return true; }
	void StopSession() override {}
	void BeginEpisode(uint32_t) override {}
	void EndEpisode(bool success, const std::vector<VideoStreamInfo>&) override { Ends.push_back(success); }

	std::shared_ptr<TimeSliceBuffer> GetFreeBuffer() override
	{
		std::scoped_lock lock(m_Mutex);
		if (m_Pool.empty())
			return nullptr;
		std::shared_ptr<TimeSliceBuffer> batch = m_Pool.front();
		m_Pool.pop_front();
		return batch;
	}

	void SubmitBatch(std::shared_ptr<TimeSliceBuffer> batch) override
	{
		Submitted.push_back(batch->FrameIndices);
		auto giveBack = [this, batch] {
			batch->Clear();
			std::scoped_lock lock(m_Mutex);
			m_Pool.push_back(batch);
		};
		if (m_Delay.count() == 0)
			giveBack();
		else
			m_Returners.emplace_back([this, giveBack] {
				std::this_thread::sleep_for(m_Delay);
				giveBack();
			});
	}

	std::vector<std::vector<int64_t>> Submitted; // frame indices of each submitted batch, in order
	std::vector<bool> Ends;                      // EndEpisode calls

private:
	std::chrono::milliseconds m_Delay;
	std::mutex m_Mutex;
	std::deque<std::shared_ptr<TimeSliceBuffer>> m_Pool;
	std::vector<std::thread> m_Returners;
};

// One row per step: the entity 7 with one action and one observation value.
class OneRowRecorder final : public DataRecorder
{
public:
	explicit OneRowRecorder(std::unique_ptr<FakeWriter> writer) : DataRecorder(nullptr), m_Fake(std::move(writer)) {}

	bool InitMetaData() override
	{
		m_Info->Meta.ActionNames = { "a" };
		m_Info->Meta.ObservationNames = { "o" };
		return true;
	}

	void UpdateData(const StepContext&) override
	{
		TimeSliceBuffer& batch = *m_CurrentBatch;
		batch.BeginRow(MakeRowHeader(7));
		batch.Actions.push_back(1.0);
		batch.Observations.push_back(2.0);
		batch.FinishRow();
	}

protected:
	std::unique_ptr<DataWriter> CreateWriter() override { return std::move(m_Fake); }

private:
	std::unique_ptr<FakeWriter> m_Fake;
};

class DataRecorderTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }

	// A recorder with the fake writer, initialised for a session with `discard`.
	FakeWriter& Start(size_t poolSize, std::chrono::milliseconds delay, bool discard)
	{
		auto writer = std::make_unique<FakeWriter>(poolSize, delay);
		FakeWriter& fake = *writer;
		m_Recorder = std::make_unique<OneRowRecorder>(std::move(writer));
		DataConfig config;
		config.EnableDiscardFailedEpisodes = discard;
		EXPECT_TRUE(m_Recorder->Init(m_Info, config));
		EXPECT_TRUE(m_Recorder->StartSession());
		return fake;
	}

	// One episode of `steps` data steps as the controller runs it: the recorder reads the frame
	// count before the controller advances it.
	void RecordEpisode(uint64_t steps, bool success)
	{
		m_Recorder->BeginEpisode(uint32_t(m_Info.EpisodeIndex));
		m_Info.FrameCount = 0;
		for (uint64_t step = 0; step < steps; ++step)
		{
			m_Recorder->OnUpdate(StepContext{ 20'000'000 });
			++m_Info.FrameCount;
		}
		m_Recorder->EndEpisode(success, {});
	}

	static std::vector<size_t> Sizes(const FakeWriter& writer)
	{
		std::vector<size_t> sizes;
		for (const std::vector<int64_t>& frames : writer.Submitted)
			sizes.push_back(frames.size());
		return sizes;
	}

	static std::string CoreLog()
	{
		Log::GetCoreLogger()->flush();
		return TestSupport::ReadTextFile(Log::GetLogsDirectory() / "VORNA.log");
	}

	RecordingSessionInfo m_Info;
	std::unique_ptr<OneRowRecorder> m_Recorder;
};

struct EpisodeCase
{
	bool Discard;
	bool Success;
	std::vector<size_t> BatchRows; // rows of each submitted batch, in order
	std::vector<bool> WriterEnds;  // what the writer heard of the episode's end
	const char* LogLine;           // "" for none
};

class DataRecorderEpisodeTest : public DataRecorderTest, public ::testing::WithParamInterface<EpisodeCase>
{
};

} // namespace

// 120 steps make batches of 50, 50 and 20 rows. Held episodes reach the writer only at their end:
// in full on success, emptied on failure, and then the writer never hears of the episode.
TEST_P(DataRecorderEpisodeTest, BatchesOfFiftyStepsReachTheWriterAsTheEpisodeEnds)
{
	const EpisodeCase& c = GetParam();
	FakeWriter& writer = Start(4, std::chrono::milliseconds(0), c.Discard);
	m_Recorder->BeginEpisode(0);
	for (uint64_t step = 0; step < 120; ++step)
	{
		m_Recorder->OnUpdate(StepContext{ 20'000'000 });
		++m_Info.FrameCount;
	}
	EXPECT_EQ(writer.Submitted.size(), c.Discard ? 0u : 2u) << "full batches before the end";

	m_Recorder->EndEpisode(c.Success, {});
	EXPECT_EQ(Sizes(writer), c.BatchRows);
	EXPECT_EQ(writer.Ends, c.WriterEnds);
	if (!c.BatchRows.empty() && c.BatchRows.front() != 0)
	{
		std::vector<int64_t> frames;
		for (const std::vector<int64_t>& batch : writer.Submitted)
			frames.insert(frames.end(), batch.begin(), batch.end());
		std::vector<int64_t> expected(120);
		std::iota(expected.begin(), expected.end(), 0);
		EXPECT_EQ(frames, expected) << "every step in order";
	}
	if (*c.LogLine)
	{
		EXPECT_NE(CoreLog().find(c.LogLine), std::string::npos) << c.LogLine;
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, DataRecorderEpisodeTest,
	::testing::Values(EpisodeCase{ false, true, { 50, 50, 20 }, { true }, "" }, EpisodeCase{ false, false, { 50, 50, 20 }, { false }, "" },
		EpisodeCase{ true, true, { 50, 50, 20 }, { true }, "[Data] [DataRecorder] Flushing 3 buffered batches to disk." },
		EpisodeCase{ true, false, { 0, 0, 0 }, {}, "[Data] [DataRecorder] Episode failed. Discarding 3 buffered batches." }),
	[](const ::testing::TestParamInfo<EpisodeCase>& param) {
		return std::string(param.param.Discard ? "Held" : "Passed") + (param.param.Success ? "Success" : "Failure");
	});

// With one batch in the pool and a writer that takes its time, the simulation waits for the batch
// to come back instead of dropping the step: every frame is recorded, and the wait is reported
// once per episode.
TEST_F(DataRecorderTest, AnEmptyPoolStallsTheStepWithoutLosingRows)
{
	FakeWriter& writer = Start(1, std::chrono::milliseconds(3), false);
	RecordEpisode(120, true);
	m_Info.EpisodeIndex = 1;
	RecordEpisode(120, true);

	EXPECT_EQ(Sizes(writer), (std::vector<size_t>{ 50, 50, 20, 50, 50, 20 }));
	std::vector<int64_t> frames;
	for (size_t batch = 0; batch < 3; ++batch)
		frames.insert(frames.end(), writer.Submitted[batch].begin(), writer.Submitted[batch].end());
	std::vector<int64_t> expected(120);
	std::iota(expected.begin(), expected.end(), 0);
	EXPECT_EQ(frames, expected) << "no gap in the frame indices";

	const std::string log = CoreLog();
	const std::string warning = "[DataRecorder] Writer backlog high, stalling physics until a batch is free";
	EXPECT_NE(log.find(warning + " (episode 0)."), std::string::npos);
	EXPECT_NE(log.find(warning + " (episode 1)."), std::string::npos);
	EXPECT_EQ(log.find(warning + " (episode 0).", log.find(warning + " (episode 0).") + 1), std::string::npos) << "once per episode";
}

} // namespace Vorna::Data
