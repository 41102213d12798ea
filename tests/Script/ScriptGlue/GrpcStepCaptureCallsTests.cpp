#include "Vorna/Script/ScriptGlue/GrpcStepCaptureCalls.h"

#include "Vorna/Data/ExternalActionGate.h"
#include "Vorna/Data/GrpcStepSystem.h"
#include "Vorna/Data/SyntheticPictureSource.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/ExternalActionGateCalls.h"

#include "Scene/PlaySceneFixture.h"
#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

using namespace InternalCalls;
using Clock = std::chrono::steady_clock;
using Data::SyntheticPictureSource;

// What a client read back of one frame.
struct ClientFrame
{
	std::string Name;
	uint32_t Width = 0, Height = 0;
	std::vector<uint8_t> Data;
};

// Reads every frame of the last wait through the getters, as a managed client does.
std::vector<ClientFrame> ReadFrames(int32_t count)
{
	std::vector<ClientFrame> frames;
	for (int32_t index = 0; index < count; ++index)
	{
		ClientFrame frame;
		Script::HostString name = GrpcStepCapture_GetFrameName(index);
		frame.Name = name.ToString();
		Script::HostString::Free(name);
		frame.Width = GrpcStepCapture_GetFrameWidth(index);
		frame.Height = GrpcStepCapture_GetFrameHeight(index);
		const uint8_t* data = GrpcStepCapture_GetFrameDataPtr(index);
		frame.Data.assign(data, data + GrpcStepCapture_GetFrameDataSize(index));
		frames.push_back(std::move(frame));
	}
	return frames;
}

void Queue(UUID camera, const char* name, uint32_t width, uint32_t height)
{
	Script::HostString hostName = Script::HostString::New(name);
	GrpcStepCapture_QueueCamera(uint64_t(camera), hostName, width, height);
	Script::HostString::Free(hostName);
}

// A playable scene with two cameras, the synthetic picture source installed and the scene as the
// script engine's current scene.
class GrpcStepCaptureTest : public TestSupport::PlaySceneFixture
{
protected:
	void SetUp() override
	{
		PlaySceneFixture::SetUp();
		Data::PictureSource::Install(std::make_shared<SyntheticPictureSource>());
		m_Front = AddCamera("Front");
		m_Wrist = AddCamera("Wrist");
		GetScene().SetViewportBounds(0, 0, 320, 240);
	}

	void TearDown() override
	{
		GrpcStepCapture_ClearFrames();
		ExternalActionGate::SetGateActive(false);
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		Data::PictureSource::Install(nullptr);
		PlaySceneFixture::TearDown();
	}

	UUID AddCamera(const std::string& name)
	{
		Entity camera = GetScene().CreateEntity(name);
		camera.AddComponent<CameraComponent>();
		return camera.GetUUID();
	}

	void MakeCurrent() { ScriptEngine::GetMutable().SetSceneContext(m_Scene); }
	void CapturePoint() { GetScene().GetGrpcStepSystem()->CaptureObservations(); }

	static uint8_t CameraCode(UUID camera) { return uint8_t(uint64_t(camera) & 0xFF); }

	UUID m_Front, m_Wrist;
};

TEST_F(GrpcStepCaptureTest, FramesComeBackNamedSizedAndInSubmissionOrder)
{
	MakeCurrent();
	Queue(m_Front, "front", 64, 48);
	Queue(m_Wrist, "wrist-small", 0, 100); // a zero side takes the viewport's 320 x 240
	Queue(m_Front, "front-big", 5000, 16); // clamped to 4096
	Queue(UUID(424242), "nobody", 8, 8);   // no such entity: no frame
	GrpcStepCapture_Submit();
	CapturePoint();

	ASSERT_EQ(GrpcStepCapture_WaitAndGetCount(1.0f), 3);
	const std::vector<ClientFrame> frames = ReadFrames(3);
	EXPECT_EQ(frames[0].Name, "front");
	EXPECT_EQ(frames[0].Data.size(), 64u * 48u * 4u);
	EXPECT_EQ(frames[1].Name, "wrist-small");
	EXPECT_EQ(frames[1].Width, 320u);
	EXPECT_EQ(frames[1].Height, 240u);
	EXPECT_EQ(frames[1].Data.size(), 307'200u);
	EXPECT_EQ(frames[2].Width, 4096u);
	EXPECT_EQ(frames[2].Height, 16u);
	const auto pattern = SyntheticPictureSource::Read(frames[1].Data, 320, 240, 4);
	ASSERT_TRUE(pattern);
	EXPECT_EQ(pattern->CameraCode, CameraCode(m_Wrist));
	EXPECT_EQ(pattern->SizeCode, uint8_t((320 + 240) & 0xFF));

	// Bad indices are answered, never an error.
	Script::HostString name = GrpcStepCapture_GetFrameName(3);
	EXPECT_EQ(name.ToString(), "");
	Script::HostString::Free(name);
	EXPECT_EQ(GrpcStepCapture_GetFrameDataPtr(-1), nullptr);
	EXPECT_EQ(GrpcStepCapture_GetFrameDataSize(99), 0u);
	EXPECT_EQ(GrpcStepCapture_GetFrameWidth(-5), 0u);

	GrpcStepCapture_ClearFrames();
	EXPECT_EQ(GrpcStepCapture_GetFrameDataPtr(0), nullptr);
}

TEST_F(GrpcStepCaptureTest, ANewSubmitReplacesRequestsNoStepHasTaken)
{
	MakeCurrent();
	Queue(m_Front, "old", 16, 16);
	GrpcStepCapture_Submit();
	Queue(m_Wrist, "new", 16, 16);
	GrpcStepCapture_Submit();
	GrpcStepCapture_Submit(); // nothing queued: changes nothing
	CapturePoint();

	ASSERT_EQ(GrpcStepCapture_WaitAndGetCount(1.0f), 1);
	EXPECT_EQ(ReadFrames(1)[0].Name, "new");
}

TEST_F(GrpcStepCaptureTest, AtMostSixteenRequestsAStep)
{
	MakeCurrent();
	for (int request = 0; request < 20; ++request)
		Queue(m_Front, ("r" + std::to_string(request)).c_str(), 8, 8);
	GrpcStepCapture_Submit();
	CapturePoint();
	ASSERT_EQ(GrpcStepCapture_WaitAndGetCount(1.0f), 16);
	EXPECT_EQ(ReadFrames(16)[15].Name, "r15");
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("20 cameras submitted for one step; the first 16 are captured, 4 dropped"));
}

TEST_F(GrpcStepCaptureTest, WaitsTimeOutWithNothingAndShortWaitsOnlyLook)
{
	MakeCurrent();
	const auto start = Clock::now();
	EXPECT_EQ(GrpcStepCapture_WaitAndGetCount(0.0005f), 0) << "under a millisecond only looks";
	EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
	CapturePoint(); // nothing submitted: nothing delivered
	EXPECT_EQ(GrpcStepCapture_WaitAndGetCount(0.05f), 0);

	Queue(m_Front, "front", 8, 8);
	GrpcStepCapture_Submit();
	CapturePoint();
	EXPECT_EQ(GrpcStepCapture_WaitAndGetCount(0.0005f), 1) << "frames already delivered are taken without waiting";
	Queue(m_Front, "front", 8, 8);
	GrpcStepCapture_Submit();
	CapturePoint();
	EXPECT_EQ(GrpcStepCapture_WaitAndGetCount(std::numeric_limits<float>::infinity()), 1) << "an endless time-out is still a wait";

	ScriptEngine::GetMutable().SetSceneContext(nullptr);
	Queue(m_Front, "front", 8, 8);
	GrpcStepCapture_Submit(); // no current scene: discarded
	EXPECT_EQ(GrpcStepCapture_WaitAndGetCount(5.0f), 0);
	EXPECT_EQ(GrpcStepCapture_GetFrameDataPtr(0), nullptr) << "a wait drops the frames of the previous one";
}

// A native client paces the playing scene through the gate and takes two cameras at every step.
TEST_F(GrpcStepCaptureTest, ALockStepClientGetsBothCamerasAtEachOfItsSteps)
{
	GetScene().GetSettings().UpdateExternalActionGateSettings.Enabled = true;
	GetScene().OnRuntimeStart();
	auto robotSteps = [this] { return std::count(PhysicsCalls.begin(), PhysicsCalls.end(), "UpdatePhysics"); };
	ExternalActionGate_SetGateActive(1);

	constexpr int Steps = 10;
	std::atomic<bool> done = false;
	std::vector<std::vector<ClientFrame>> received;
	std::thread client([&] {
		for (int step = 0; step < Steps; ++step)
		{
			Queue(m_Front, "front", 64, 48);
			Queue(m_Wrist, "wrist", 32, 32);
			GrpcStepCapture_Submit();
			ExternalActionGate_SignalActionReady();
			received.push_back(ReadFrames(GrpcStepCapture_WaitAndGetCount(30.0f)));
		}
		done = true;
	});
	const auto deadline = Clock::now() + std::chrono::seconds(60);
	while (!done && Clock::now() < deadline)
		GetScene().OnUpdateRuntime(0.02f);
	client.join();

	EXPECT_EQ(robotSteps(), Steps) << "one step per action, no more";
	ASSERT_EQ(received.size(), size_t(Steps));
	for (int step = 0; step < Steps; ++step)
	{
		ASSERT_EQ(received[size_t(step)].size(), 2u) << "step " << step;
		const ClientFrame& front = received[size_t(step)][0];
		const ClientFrame& wrist = received[size_t(step)][1];
		EXPECT_EQ(front.Name, "front");
		EXPECT_EQ(front.Data.size(), 64u * 48u * 4u);
		EXPECT_EQ(wrist.Name, "wrist");
		EXPECT_EQ(wrist.Data.size(), 32u * 32u * 4u);
		const auto pattern = SyntheticPictureSource::Read(front.Data, 64, 48, 4);
		ASSERT_TRUE(pattern);
		EXPECT_EQ(pattern->Step, uint32_t(step)) << "the picture of this step, not of another";
		EXPECT_EQ(pattern->CameraCode, CameraCode(m_Front));
	}
}

TEST_F(GrpcStepCaptureTest, StoppingPlayReleasesAWaitingClientAtOnce)
{
	GetScene().GetSettings().UpdateExternalActionGateSettings.Enabled = true;
	GetScene().OnRuntimeStart();
	ExternalActionGate_SetGateActive(1);
	Queue(m_Front, "front", 16, 16);
	GrpcStepCapture_Submit();

	std::atomic<bool> waiting = false;
	auto client = std::async(std::launch::async, [&] {
		waiting = true;
		return GrpcStepCapture_WaitAndGetCount(60.0f);
	});
	while (!waiting)
		std::this_thread::yield();
	for (int frame = 0; frame < 5; ++frame)
		GetScene().OnUpdateRuntime(0.02f); // the gate holds every step: no capture point comes

	const auto stop = Clock::now();
	GetScene().OnRuntimeStop();
	ASSERT_EQ(client.wait_for(std::chrono::seconds(5)), std::future_status::ready);
	EXPECT_EQ(client.get(), 0);
	EXPECT_LT(Clock::now() - stop, std::chrono::seconds(1));
}

} // namespace

} // namespace Vorna
