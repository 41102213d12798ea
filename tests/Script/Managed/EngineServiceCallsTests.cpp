#include "Script/Managed/ScriptCallFamilyScripts.h"
#include "Script/Managed/ScriptGlueFixture.h"

#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"
#include "Support/ManagedText.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserMessage.h"
#include "Vorna/Math/Noise.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/DebugRendererCalls.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/NoiseCalls.h"
#include "Vorna/Script/ScriptGlue/PerformanceTimersCalls.h"

#include "Tessel/Type.h"

#include <gtest/gtest.h>

#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>

#include <glm/ext/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace Vorna {

namespace {

// A played scene, current in the script engine, with the core assembly bound and the family
// scripts loaded beside it; no scene renderer unless a test sets one.
class EngineServiceCallsTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		m_Scene = Ref<Scene>::Create("Services");
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		m_Scene->OnRuntimeStart();
		m_Scripts = &m_Bound.Context.LoadAssembly(ScriptGlueTest::ScriptCallFamilyAssemblyPath());
		ASSERT_EQ(m_Scripts->m_LoadStatus, 0);
		UserMessage::Clear();
	}

	void TearDown() override
	{
		UserMessage::Clear();
		ScriptEngine::GetMutable().SetSceneRenderer(nullptr);
		m_Scene->OnRuntimeStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
	}

	const Tessel::Type& Scripts() { return m_Scripts->GetType("CallTests.ServiceScripts"); }

	ScriptGlueTest::BoundCoreAssembly m_Bound;
	Tessel::ManagedAssembly* m_Scripts = nullptr;
	Ref<Scene> m_Scene;
};

// Every line the "APP" logger writes while it lives, as "level|text".
class AppLogCapture
{
public:
	AppLogCapture() : m_Sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(m_Lines))
	{
		m_Sink->set_pattern("%l|%v");
		m_Logger->sinks().push_back(m_Sink);
		m_Logger->set_level(spdlog::level::trace);
	}
	~AppLogCapture()
	{
		std::erase(m_Logger->sinks(), m_Sink);
		m_Logger->set_level(m_Level);
	}

	std::string Take()
	{
		m_Logger->flush();
		std::string lines = m_Lines.str();
		m_Lines.str({});
		return lines;
	}

private:
	std::ostringstream m_Lines;
	std::shared_ptr<spdlog::logger> m_Logger = Log::GetEditorAppLogger();
	spdlog::level::level_enum m_Level = m_Logger->level();
	std::shared_ptr<spdlog::sinks::ostream_sink_mt> m_Sink;
};

// A headless application whose clock reads 0.5 s, then 0.625 s, then moves on by 0.125 s a reading.
class SteppedClockApplication : public Application
{
public:
	SteppedClockApplication() : Application(TestSupport::HeadlessApplicationSpecification()) {}

protected:
	float GetTime() const override { return 0.5f + 0.125f * float(m_Readings++); }

private:
	mutable int m_Readings = 0;
};

struct LevelCase
{
	int32_t Level;
	const char* Written; // the full line, or "" for nothing
};

} // namespace

TEST_F(EngineServiceCallsTest, ScriptLogLinesTakeTheMappedLevelAndTheirTextLiterally)
{
	ASSERT_TRUE(Log::GetEditorAppLogger());
	AppLogCapture capture;
	const LevelCase cases[] = {
		{ 1, "trace|a {} b\n" }, { 2, "info|a {} b\n" }, { 4, "info|a {} b\n" }, { 8, "warning|a {} b\n" },
		{ 16, "error|a {} b\n" }, { 32, "critical|a {} b\n" }, { 0, "" }, { 3, "" }, { 64, "" }, { -1, "" },
	};
	for (const LevelCase& levelCase : cases)
	{
		Scripts().InvokeStaticMethod("LogAt", levelCase.Level, TestSupport::ManagedText("a {} b"));
		EXPECT_EQ(capture.Take(), levelCase.Written) << "level " << levelCase.Level;
	}
}

TEST_F(EngineServiceCallsTest, ScriptMessagesShowAsToastsOfTheirKind)
{
	const UserMessage::Type kinds[] = { UserMessage::Type::Info, UserMessage::Type::Warning, UserMessage::Type::Error, UserMessage::Type::Success };
	for (int32_t kind = 0; kind < 4; ++kind)
	{
		const std::string text = "toast " + std::to_string(kind) + " {0}";
		Scripts().InvokeStaticMethod("Post", kind, TestSupport::ManagedText(text));
		const std::vector<UserMessage::ShownMessage> shown = UserMessage::GetShownMessages();
		ASSERT_FALSE(shown.empty());
		EXPECT_EQ(shown.back().Kind, kinds[kind]);
		EXPECT_EQ(shown.back().Text, text);
		EXPECT_EQ(shown.back().Seconds, 2.0f);
	}
}

// Run under AddressSanitizer, a second free of any of the texts stops the test.
TEST_F(EngineServiceCallsTest, TextFreeingCallsFreeEachTextOnce)
{
	Scripts().InvokeStaticMethod("FreeTextsRepeatedly", int32_t(2000)); // five calls a round
	const std::vector<UserMessage::ShownMessage> shown = UserMessage::GetShownMessages();
	ASSERT_EQ(shown.size(), 3u) << "info, warning and the last success (it removed the error)";
	EXPECT_EQ(shown.back().Kind, UserMessage::Type::Success);
}

TEST_F(EngineServiceCallsTest, MatrixHelpers)
{
	for (int32_t element = 0; element < 16; ++element)
		EXPECT_EQ(Scripts().InvokeStaticMethod<float>("LookAtForward", element), element % 5 == 0 ? 1.0f : 0.0f) << "look-at element " << element;

	const glm::mat4 inverse = glm::inverse(glm::scale(glm::translate(glm::mat4(1.0f), { 1.0f, 2.0f, 3.0f }), glm::vec3(2.0f)));
	for (int32_t element = 0; element < 16; ++element)
		EXPECT_NEAR(Scripts().InvokeStaticMethod<float>("InvertScaledMove", element), inverse[element / 4][element % 4], 1e-6f) << "inverse element " << element;
	EXPECT_EQ(inverse[3], glm::vec4(-0.5f, -1.0f, -1.5f, 1.0f));
	EXPECT_EQ(Scripts().InvokeStaticMethod<int32_t>("SingularInverseIsNotFinite"), 1);

	const float projected[3] = { 1.5f, 4.0f, 2.6f }; // w would be 4: not divided
	for (int32_t i = 0; i < 3; ++i)
		EXPECT_NEAR(Scripts().InvokeStaticMethod<float>("ProjectPoint", i), projected[i], 1e-6f) << "component " << i;
	const float moved[6] = { 1.0f, 2.0f, 3.0f, 6.0f, 8.0f, 10.0f };
	for (int32_t i = 0; i < 6; ++i)
		EXPECT_EQ(Scripts().InvokeStaticMethod<float>("MoveVectorAndPoint", i), moved[i]) << "index " << i;
}

TEST_F(EngineServiceCallsTest, ScriptNoiseMatchesTheGeneratorCalledNatively)
{
	Noise nativeFirst(7);
	nativeFirst.SetFrequency(0.05f);
	const Noise nativeSecond(99);
	for (const auto& [x, y] : { std::pair { 3.0f, 4.0f }, std::pair { -120.5f, 77.25f } })
	{
		EXPECT_EQ(Scripts().InvokeStaticMethod<float>("TwoNoises", int32_t(7), int32_t(99), 0.05f, x, y, int32_t(0)), nativeFirst.Get(x, y));
		EXPECT_EQ(Scripts().InvokeStaticMethod<float>("TwoNoises", int32_t(7), int32_t(99), 0.05f, x, y, int32_t(1)), nativeSecond.Get(x, y));
	}
	EXPECT_NE(nativeFirst.Get(3.0f, 4.0f), Noise(7).Get(3.0f, 4.0f)) << "the frequency is applied";

	const float scripted = Scripts().InvokeStaticMethod<float>("SeededPerlin", int32_t(42), 10.5f, 20.25f);
	Noise::SetSeed(42);
	EXPECT_EQ(scripted, Noise::PerlinNoise(10.5f, 20.25f));
	Noise::SetSeed(43);
	EXPECT_NE(scripted, Noise::PerlinNoise(10.5f, 20.25f)) << "the seed reaches the shared generator";
	Noise::SetSeed(1337);
}

TEST_F(EngineServiceCallsTest, NoiseHandlesAreCheckedAgainstTheLiveObjects)
{
	void* live = InternalCalls::Noise_Constructor(5);
	EXPECT_EQ(InternalCalls::Noise_GetFractalOctaves(live), 3);
	Noise foreign(5);
	EXPECT_EQ(InternalCalls::Noise_GetFrequency(&foreign), 0.0f) << "an object the calls did not make";
	InternalCalls::Noise_SetFrequency(&foreign, 2.0f);
	EXPECT_EQ(foreign.GetFrequency(), 0.01f);
	InternalCalls::Noise_Destructor(live);
	EXPECT_EQ(InternalCalls::Noise_Get(live, 1.0f, 2.0f), 0.0f) << "a freed handle";
	InternalCalls::Noise_Destructor(live); // refused, not freed twice
	InternalCalls::Noise_Destructor(nullptr);
}

TEST_F(EngineServiceCallsTest, ScriptDrawingsQueueOnTheSceneRenderersDebugRenderer)
{
	Scripts().InvokeStaticMethod("QueueDrawings"); // no scene renderer yet: nothing happens
	Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create();
	ScriptEngine::GetMutable().SetSceneRenderer(renderer);
	Scripts().InvokeStaticMethod("QueueDrawings");
	ASSERT_EQ(renderer->GetDebugRenderer()->GetQueue().size(), 4u) << "the width, a line, a circle and a billboard";

	// What the queued drawings draw is the debug renderer's own (GPU) tests' concern: replaying
	// needs a device, which these script tests do not start.
}

TEST_F(EngineServiceCallsTest, TimersAndEntityCount)
{
	for (int i = 0; i < 3; ++i)
		m_Scene->CreateEntity("Counted");
	const double entities = double(m_Scene->GetEntityMap().size());
	ASSERT_GE(entities, 3.0);
	EXPECT_EQ(Scripts().InvokeStaticMethod<double>("Timer", int32_t(7)), entities);
	EXPECT_EQ(Scripts().InvokeStaticMethod<double>("Timer", int32_t(8)), 0.0) << "script entities are not counted";
	EXPECT_EQ(Scripts().InvokeStaticMethod<double>("Timer", int32_t(1)), 0.0) << "no scene renderer";
	for (int32_t which : { 0, 2, 3, 4, 5, 6 })
		EXPECT_EQ(Scripts().InvokeStaticMethod<double>("Timer", which), 0.0) << "no application: timer " << which;

	Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create();
	renderer->GetStatistics().TotalGPUTime = 4.5f;
	ScriptEngine::GetMutable().SetSceneRenderer(renderer);
	EXPECT_EQ(Scripts().InvokeStaticMethod<double>("Timer", int32_t(1)), 4.5);

	ScriptEngine::GetMutable().SetSceneContext(nullptr);
	EXPECT_EQ(InternalCalls::PerformanceTimers_GetEntityCount(), 0u) << "no current scene";
	ScriptEngine::GetMutable().SetSceneContext(m_Scene);
}

TEST_F(EngineServiceCallsTest, TimersReadTheApplicationsLastFrame)
{
	SteppedClockApplication application;
	application.SubmitFrame(true);
	application.SubmitFrame(true);
	ASSERT_EQ(application.GetFrametime(), 0.125f);
	EXPECT_EQ(Scripts().InvokeStaticMethod<double>("Timer", int32_t(0)), 125.0);
	EXPECT_EQ(Scripts().InvokeStaticMethod<double>("Timer", int32_t(6)), 8.0);
	const PerformanceTimings timings = application.GetPerformanceTimings();
	const float expected[4] = { timings.MainThreadWorkTime, timings.MainThreadWaitTime, timings.RenderThreadWorkTime, timings.RenderThreadWaitTime };
	for (int32_t which = 2; which <= 5; ++which)
		EXPECT_EQ(Scripts().InvokeStaticMethod<double>("Timer", which), double(expected[which - 2])) << "timer " << which;
}

// Without a scene renderer or a current scene the calls answer 0 or do nothing, and say so once
// per play.
TEST_F(EngineServiceCallsTest, MissingRendererOrSceneIsReportedOncePerPlay)
{
	const glm::vec3 point(0.0f);
	const glm::vec4 color(1.0f);
	const size_t logStart = TestSupport::ReadLogFile("VORNA.log").size();
	ScriptEngine::GetMutable().SetSceneContext(nullptr);
	for (int i = 0; i < 3; ++i)
	{
		InternalCalls::DebugRenderer_DrawLine(&point, &point, &color);
		EXPECT_EQ(InternalCalls::PerformanceTimers_GetGPUTime(), 0.0f);
		EXPECT_EQ(InternalCalls::PerformanceTimers_GetEntityCount(), 0u);
	}
	ScriptEngine::GetMutable().SetSceneContext(m_Scene);
	const std::string log = TestSupport::ReadLogFile("VORNA.log").substr(logStart);
	for (const char* call : { "DebugRenderer_DrawLine", "PerformanceTimers_GetGPUTime", "PerformanceTimers_GetEntityCount" })
	{
		const size_t first = log.find(call);
		ASSERT_NE(first, std::string::npos) << call;
		EXPECT_EQ(log.find(call, first + 1), std::string::npos) << call << " is reported once";
	}
}

} // namespace Vorna
