#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Audio/AudioPlayback.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/AudioParametersCalls.h"

#include "Support/LogFiles.h"

#include "Tessel/Type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using Command = AudioPlayback::Command;
using Kind = Command::Kind;
using Target = Command::Target;

Command Parameter(Target target, uint64_t id, uint32_t parameter, std::variant<float, int32_t, bool> value)
{
	return { Kind::SetParameter, target, id, parameter, value, "Set Sound Parameter" };
}

Command Filter(Kind kind, Target target, uint64_t id, float value)
{
	return { kind, target, id, 0, value, kind == Kind::SetLowPassFilter ? "Set Low Pass Filter" : "Set High Pass Filter" };
}

constexpr const char* s_InactiveEvent = "Audio. Trying to set parameter for an event that's not in the active events registry.";

size_t Count(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		++count;
	return count;
}

// A playing scene with one entity carrying an audio component, and one active event (7).
class AudioParametersCallsTests : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		m_Scene = Ref<Scene>::Create("Audio");
		Entity entity = m_Scene->CreateEntity("speaker");
		entity.AddComponent<AudioComponent>();
		m_Entity = entity.GetUUID();
		m_Scene->OnRuntimeStart();
		AudioPlayback::RegisterActiveEvent(7);
		AudioPlayback::TakeQueuedCommands();
	}

	void TearDown() override
	{
		AudioPlayback::UnregisterActiveEvent(7);
		m_Scene->OnRuntimeStop();
	}

	Ref<Scene> m_Scene;
	uint64_t m_Entity = 0;
};

} // namespace

TEST(AudioPlayback, FilterValuesMapFrom20HertzToHalfTheOutputRate)
{
	const struct
	{
		float Value;
		uint32_t Rate;
		double Hertz;
	} cases[] = {
		{ 0.0f, 48000, 20.0 },
		{ 1.0f, 48000, 24000.0 },
		{ 0.5f, 48000, std::sqrt(20.0 * 24000.0) },
		{ 1.0f, 44100, 22050.0 },
		{ 2.0f, 48000, 24000.0 }, // not clamped first, but never above half the rate
	};
	for (const auto& entry : cases)
		EXPECT_NEAR(AudioPlayback::FilterCutoffHz(entry.Value, entry.Rate), entry.Hertz, 1e-6 * entry.Hertz) << entry.Value << " at " << entry.Rate;
}

// Each form of the calls, with the commands it must queue and a log line it must leave.
TEST_F(AudioParametersCallsTests, EachFormQueuesItsCommandOrReportsWhyNot)
{
	const uint64_t entity = m_Entity;
	const uint64_t missing = entity + 1;
	struct Row
	{
		const char* Name;
		std::function<void()> Call;
		std::vector<Command> Queued;
		std::string Logged; // "VORNA.log:" or "APP.log:" and a text
	};
	const Row rows[] = {
		{ "plain float", [] { InternalCalls::Audio_SetParameterFloat(1, 99, 0.5f); }, { Parameter(Target::Object, 99, 1, 0.5f) }, "" },
		{ "plain int", [] { InternalCalls::Audio_SetParameterInt(2, 99, -3); }, { Parameter(Target::Object, 99, 2, int32_t(-3)) }, "" },
		{ "plain bool 2 is true", [] { InternalCalls::Audio_SetParameterBool(3, 99, 2); }, { Parameter(Target::Object, 99, 3, true) }, "" },
		{ "ForAC on the entity", [&] { InternalCalls::Audio_SetParameterFloatForAC(1, entity, 0.25f); }, { Parameter(Target::Object, entity, 1, 0.25f) }, "" },
		{ "ForAC bool 0 is false", [&] { InternalCalls::Audio_SetParameterBoolForAC(3, entity, 0); }, { Parameter(Target::Object, entity, 3, false) }, "" },
		{ "ForAC with UUID 0", [] { InternalCalls::Audio_SetParameterIntForAC(2, 0, 1); }, {}, "VORNA.log:[Audio] Invalid Entity ID 0!" },
		{ "ForAC on an entity that does not exist", [&] { InternalCalls::Audio_SetParameterFloatForAC(1, missing, 1.0f); }, {}, "VORNA.log:Audio_SetParameterFloatForAC" },
		{ "ForEvent on an active event", [] { InternalCalls::Audio_SetParameterIntForEvent(2, 7, 5); }, { Parameter(Target::Event, 7, 2, int32_t(5)) }, "" },
		{ "ForEvent on a finished event", [] { InternalCalls::Audio_SetParameterFloatForEvent(2, 8, 5.0f); }, {}, std::string("APP.log:") + s_InactiveEvent },
		{ "low-pass on an object", [] { InternalCalls::Audio_SetLowPassFilterValue(99, 0.0f); }, { Filter(Kind::SetLowPassFilter, Target::Object, 99, 0.0f) }, "" },
		{ "high-pass on an object leaves the low-pass alone", [] { InternalCalls::Audio_SetHighPassFilterValue(99, 1.0f); }, { Filter(Kind::SetHighPassFilter, Target::Object, 99, 1.0f) }, "" },
		{ "high-pass _AC", [&] { InternalCalls::Audio_SetHighPassFilterValue_AC(entity, 0.5f); }, { Filter(Kind::SetHighPassFilter, Target::Object, entity, 0.5f) }, "" },
		{ "low-pass _AC with UUID 0", [] { InternalCalls::Audio_SetLowPassFilterValue_AC(0, 0.5f); }, {}, "VORNA.log:[Audio] Invalid Entity ID 0!" },
		{ "low-pass _Event", [] { InternalCalls::Audio_SetLowPassFilterValue_Event(7, 0.3f); }, { Filter(Kind::SetLowPassFilter, Target::Event, 7, 0.3f) }, "" },
		{ "high-pass _Event on a finished event", [] { InternalCalls::Audio_SetHighPassFilterValue_Event(8, 0.3f); }, {}, std::string("APP.log:") + s_InactiveEvent },
		{ "preload and unload a trigger's sources",
			[] {
				InternalCalls::Audio_PreloadEventSources(40);
				InternalCalls::Audio_UnloadEventSources(40);
			},
			{ { Kind::PreloadEventSources, Target::Trigger, 40, 0, 0.0f, "UKNOWN" }, { Kind::UnloadEventSources, Target::Trigger, 40, 0, 0.0f, "UKNOWN" } }, "" },
	};
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.Name);
		const std::string file = row.Logged.substr(0, row.Logged.find(':'));
		const std::string text = row.Logged.empty() ? "" : row.Logged.substr(file.size() + 1);
		const size_t before = text.empty() ? 0 : Count(TestSupport::ReadLogFile(file.c_str()), text);
		row.Call();
		EXPECT_EQ(AudioPlayback::TakeQueuedCommands(), row.Queued);
		if (!text.empty())
			EXPECT_EQ(Count(TestSupport::ReadLogFile(file.c_str()), text), before + 1) << text;
	}
}

TEST_F(AudioParametersCallsTests, ScriptTunesAnEntityAndAnEventInOrder)
{
	ScriptGlueTest::BoundCoreAssembly bound;
	const std::string path = (std::filesystem::path(ScriptGlueTest::TestScriptsPath()).parent_path() / "ServiceCallsTestScripts.dll").string();
	Tessel::ManagedAssembly& scripts = bound.Context.LoadAssembly(path);
	ASSERT_EQ(scripts.m_LoadStatus, 0);
	const Tessel::Type& scenario = scripts.GetType("AudioCallsTests.AudioScenario");

	scenario.InvokeStaticMethod("Tune", m_Entity, uint32_t(7));
	const std::vector<Command> expected = {
		Parameter(Target::Object, m_Entity, 11, 0.5f),
		Parameter(Target::Object, m_Entity, 12, int32_t(3)),
		Parameter(Target::Object, m_Entity, 13, true),
		Filter(Kind::SetLowPassFilter, Target::Object, m_Entity, 0.25f),
		Filter(Kind::SetHighPassFilter, Target::Object, m_Entity, 0.75f),
		Parameter(Target::Event, 7, 21, 1.5f),
		Parameter(Target::Event, 7, 22, int32_t(-4)),
		Parameter(Target::Event, 7, 23, false),
		Filter(Kind::SetLowPassFilter, Target::Event, 7, 0.0f),
		Filter(Kind::SetHighPassFilter, Target::Event, 7, 1.0f),
	};
	EXPECT_EQ(AudioPlayback::TakeQueuedCommands(), expected);
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("[Audio] Invalid Entity ID 0!"), std::string::npos);

	AudioPlayback::UnregisterActiveEvent(7); // the event finished
	scenario.InvokeStaticMethod("TuneFinishedEvent", uint32_t(7));
	EXPECT_TRUE(AudioPlayback::TakeQueuedCommands().empty());
	EXPECT_EQ(Count(TestSupport::ReadLogFile("APP.log"), s_InactiveEvent), 1u);
}

} // namespace Vorna
