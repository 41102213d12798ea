#include "Vorna/Scene/Serialization/SceneSettingsWriter.h"

#include "Vorna/Scene/Scene.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

namespace Vorna {
namespace {

using Registration = TimeManager::RunnerRegistration;

Registration Binding(const char* name, double frequency, uint8_t id)
{
	Registration registration;
	registration.RunnerName = name;
	registration.RunnerFrequency = frequency;
	registration.RunnerID = id;
	registration.Phase = TimeManager::PhaseID::Export;
	registration.Priority = -7;
	return registration;
}

} // namespace

TEST(SceneSettingsWriter, RunnerResolution)
{
	const std::vector<TimeManager::RunnerConfig> runners = { { "Robot", 50.0, 0, false }, { "Capture", 30.0, 1, false } };
	struct Case
	{
		const char* Name;
		Registration Binding;
		const char* WrittenName;
		double WrittenFrequency;
		uint8_t WrittenID;
	};
	const Case cases[] = {
		{ "no runner chosen, name and frequency match exactly: takes the id", Binding("Capture", 30.0, 255), "Capture", 30.0, 1 },
		{ "id naming no runner counts as none chosen", Binding("Capture", 30.0, 6), "Capture", 30.0, 1 },
		{ "frequency off by any amount: unchanged", Binding("Capture", 30.000001, 255), "Capture", 30.000001, 255 },
		{ "name differs in case: unchanged", Binding("capture", 30.0, 255), "capture", 30.0, 255 },
		{ "placeholder name on a runner id: takes that runner", Binding("UnnamedRunner", 50.0, 1), "Capture", 30.0, 1 },
		{ "consistent binding: unchanged", Binding("Robot", 50.0, 0), "Robot", 50.0, 0 },
		// The sync point names a runner that play start creates; resolving it by its id would move
		// it onto the robot runner after a reload.
		{ "named runner other than its id's: written as set", Binding("SyncPoint", 10.0, 0), "SyncPoint", 10.0, 0 },
		{ "name and frequency of another listed runner: written as set", Binding("Capture", 30.0, 0), "Capture", 30.0, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const Registration written = ResolveRunnerBinding(c.Binding, runners);
		EXPECT_EQ(written.RunnerName, c.WrittenName);
		EXPECT_EQ(written.RunnerFrequency, c.WrittenFrequency);
		EXPECT_EQ(written.RunnerID, c.WrittenID);
		EXPECT_EQ(written.Phase, TimeManager::PhaseID::Export);
		EXPECT_EQ(written.Priority, -7);
	}
}

} // namespace Vorna

namespace Vorna {

// The recorder rates and the sync-point binding are written as set, so a reload gives them back
// unchanged whatever runner the recorder bindings resolve to.
TEST(SceneSettingsWriter, RecordingRatesAndSyncPointAreWrittenAsSet)
{
	Ref<Scene> scene = Ref<Scene>::Create("Rates");
	SceneSettings& settings = scene->GetSettings();
	settings.ObserverConfig.DataHz = 15.0;
	settings.ObserverConfig.VideoFramerate = 12.5;
	settings.UpdateDataRecorderSettings.Registration.RunnerID = 1; // Capture, 30 Hz
	settings.UpdateSyncPointSystemSettings.Registration = Binding("SyncPoint", 10.0, 0);

	YAML::Emitter out;
	out << YAML::BeginMap;
	EmitSceneSettings(out, *scene, false);
	out << YAML::EndMap;
	const YAML::Node written = YAML::Load(out.c_str())["SceneSettings"];

	EXPECT_EQ(written["ObserverConfig"]["DataHz"].Scalar(), "15");
	EXPECT_EQ(written["ObserverConfig"]["VideoFramerate"].Scalar(), "12.5");
	EXPECT_EQ(written["UpdateDataRecorderSettings"]["RunnerName"].Scalar(), "Capture");
	EXPECT_EQ(written["UpdateSyncPointSystemSettings"]["RunnerName"].Scalar(), "SyncPoint");
	EXPECT_EQ(written["UpdateSyncPointSystemSettings"]["Frequency"].Scalar(), "10");
	EXPECT_EQ(written["UpdateSyncPointSystemSettings"]["RunnerID"].Scalar(), "0");
	EXPECT_FALSE(written["EditorCamera"].IsDefined());
}

} // namespace Vorna
