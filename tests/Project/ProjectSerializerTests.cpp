#include "Vorna/Project/ProjectSerializer.h"

#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Project/Project.h"

#include "Project/MinimalProjectFile.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using TestSupport::ReadTextFile;

const std::string& MinimalKeys = TestSupport::MinimalProjectFile;

// What the reader gives a "Physics" map's missing keys (not the engine's start-up values).
PhysicsSettings MissingPhysicsKeyDefaults()
{
	return { 1.0f / 60.0f, { 0.0f, -9.81f, 0.0f }, 8, 2, 1000, true, 1 };
}

// The state of an already open project, which a failed read must leave alone.
PhysicsSettings OpenProjectPhysics()
{
	return { 0.5f, { 1.0f, 2.0f, 3.0f }, 3, 4, 5, false, 7 };
}

double StreamingThreshold()
{
	return MiniAudioEngine::Get()->GetUserConfiguration().FileStreamingDurationThreshold;
}

void SetStreamingThreshold(double seconds)
{
	MiniAudioEngine::Get()->SetUserConfiguration({ seconds });
}

} // namespace

// A project folder "Robot" and the engine-wide state a project file reads and writes, restored
// after each test.
class ProjectFileTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		m_ProjectDirectory = m_Root / "Robot";
		std::filesystem::create_directories(m_ProjectDirectory);
		MiniAudioEngine::Init();
	}

	void TearDown() override
	{
		MiniAudioEngine::Shutdown();
		PhysicsSystem::GetSettings() = m_SavedPhysics;
		PhysicsLayerManager::SetTable(m_SavedLayers);
		Log::SetTagSettings(m_SavedTags);
		TemporaryFolderTest::TearDown();
	}

	std::filesystem::path WriteProjectFile(const std::string& text)
	{
		const std::filesystem::path path = m_ProjectDirectory / "Robot.vproj";
		std::ofstream(path, std::ios::binary) << text;
		return path;
	}

	// Engine state as an open project left it: distinct from every default.
	void OpenAnotherProject()
	{
		PhysicsSystem::GetSettings() = OpenProjectPhysics();
		PhysicsLayerTable layers;
		layers.AddLayer("Conveyor", true);
		PhysicsLayerManager::SetTable(layers);
		SetStreamingThreshold(99.0);
		// "Project" as logging a failed read adds it, so the table shows only what the read changed.
		Log::SetTagSettings({ { "Project", { true, Log::Level::Trace } }, { "Scene", { true, Log::Level::Info } } });
	}

	std::filesystem::path m_ProjectDirectory;

private:
	const PhysicsSettings m_SavedPhysics = PhysicsSystem::GetSettings();
	const PhysicsLayerTable m_SavedLayers = PhysicsLayerManager::GetTable();
	const Log::TagTable m_SavedTags = Log::GetTagSettings();
};

TEST_F(ProjectFileTest, WritesEveryKeyInOrderThroughATemporarySibling)
{
	Ref<Project> project = Ref<Project>::Create();
	ProjectConfig& config = project->GetConfig();
	config.Name = "Robot Lab";
	config.Version = "1.2";
	config.AnimationPath = "Assets/Animation";
	config.DefaultNamespace = "RobotLab";
	config.ScriptAssemblyName = "RobotLab";
	config.AutoSave = false;
	config.AutoSaveInterval = 300;
	SetStreamingThreshold(12.5);
	PhysicsSystem::GetSettings() = PhysicsSettings();
	PhysicsLayerTable layers;
	const uint32_t arm = layers.AddLayer("Arm", false);
	const uint32_t floor = layers.AddLayer("Floor", false);
	layers.SetLayerCollision(arm, 0, true);
	layers.SetLayerCollision(floor, arm, true);
	layers.SetCollidesWithSelf(floor, false);
	PhysicsLayerManager::SetTable(layers);
	Log::SetTagSettings({ { "", { true, Log::Level::Info } }, { "Scene", { false, Log::Level::Error } }, { "AssetManager", { true, Log::Level::Warn } } });

	const std::filesystem::path path = m_ProjectDirectory / "Robot.vproj";
	std::ofstream(path) << "an older project file";
	ASSERT_TRUE(ProjectSerializer(project).Serialize(path));

	EXPECT_EQ(ReadTextFile(path), R"(Project:
  Name: Robot Lab
  Version: 1.2
  AssetDirectory: Assets
  AssetRegistry: Assets/AssetRegistry.vnr
  AudioCommandsRegistryPath: Assets/AudioCommandsRegistry.vnr
  MeshPath: Assets/Meshes
  MeshSourcePath: Assets/Meshes/Source
  AnimationPath: Assets/Animation
  ScriptClientProjectPath: Assets/Scripts/Client
  ScriptServerProjectPath: Assets/Scripts/Server
  ScriptModulePath: Assets/Scripts/Binaries
  DefaultNamespace: RobotLab
  ScriptAssemblyName: RobotLab
  StartScene: Scenes/Main.vscene
  AutomaticallyReloadAssembly: true
  AutoSave: false
  AutoSaveInterval: 300
  Audio:
    FileStreamingDurationThreshold: 12.5
  Physics:
    FixedTimestep: 0.0166666675
    Gravity: [0, -9.81000042, 0]
    SolverPositionIterations: 2
    SolverVelocityIterations: 10
    MaxBodies: 5700
    CaptureOnPlay: false
    CaptureMethod: 0
    Layers:
      - Name: Arm
        ID: 1
        CollidesWithSelf: true
        CollidesWith:
          - Name: Default
          - Name: Floor
      - Name: Floor
        ID: 2
        CollidesWithSelf: false
        CollidesWith:
          - Name: Arm
  Log:
    AssetManager:
      Enabled: true
      LevelFilter: Warn
    Scene:
      Enabled: false
      LevelFilter: Error
)");
	std::vector<std::string> files;
	for (const auto& entry : std::filesystem::directory_iterator(m_ProjectDirectory))
		files.push_back(entry.path().filename().string());
	EXPECT_EQ(files, std::vector<std::string>{ "Robot.vproj" }) << "no temporary file is left behind";
}

TEST_F(ProjectFileTest, WritingThenReadingReproducesTheProject)
{
	Ref<Project> written = Ref<Project>::Create();
	written->GetConfig().Name = "Arm";
	written->GetConfig().Version = "";
	written->GetConfig().StartScene = "Scenes/Pick Place.vscene";
	written->GetConfig().AutomaticallyReloadAssembly = false;
	PhysicsSystem::GetSettings() = OpenProjectPhysics();
	PhysicsLayerManager::SetTable(PhysicsLayerTable());
	SetStreamingThreshold(7.25);
	Log::SetTagSettings({ { "Physics", { false, Log::Level::Fatal } } });
	const std::filesystem::path path = m_ProjectDirectory / "Arm.vproj";
	ASSERT_TRUE(ProjectSerializer(written).Serialize(path));
	const std::string text = ReadTextFile(path);
	EXPECT_EQ(text.find("Layers"), std::string::npos) << "only the Default layer: nothing to store";

	PhysicsSystem::GetSettings() = PhysicsSettings();
	PhysicsLayerManager::AddLayer("Stale", true);
	SetStreamingThreshold(1.0);
	Log::SetTagSettings({});

	Ref<Project> read = Ref<Project>::Create();
	ASSERT_TRUE(ProjectSerializer(read).Deserialize(path));
	EXPECT_EQ(read->GetConfig().ProjectFileName, "Arm.vproj");
	EXPECT_EQ(read->GetConfig().ProjectDirectory, std::filesystem::canonical(m_ProjectDirectory));
	EXPECT_EQ(PhysicsSystem::GetSettings(), OpenProjectPhysics());
	EXPECT_EQ(PhysicsLayerManager::GetTable(), PhysicsLayerTable());
	EXPECT_EQ(StreamingThreshold(), 7.25);
	EXPECT_EQ(Log::GetTagSettings(), (Log::TagTable{ { "Physics", { false, Log::Level::Fatal } } }));

	// Everything written is read back: writing the read project gives the same file.
	const std::filesystem::path rewritten = m_ProjectDirectory / "Rewritten.vproj";
	ASSERT_TRUE(ProjectSerializer(read).Serialize(rewritten));
	EXPECT_EQ(ReadTextFile(rewritten), text);
}

TEST_F(ProjectFileTest, ReadsWhatTheFileHoldsOrChangesNothing)
{
	auto without = [](std::string text, const std::string& line) { return text.erase(text.find(line), line.size()); };
	const auto freshLayers = [] { EXPECT_EQ(PhysicsLayerManager::GetTable(), PhysicsLayerTable()); };
	const auto layer = [](const char* name) { return PhysicsLayerManager::GetLayer(name).LayerID; };

	struct Case
	{
		const char* Name;
		std::string Text;
		bool Reads;
		std::function<void(const ProjectConfig&)> Check = {};
	};
	const Case cases[] = {
		{ "minimal keys with derived defaults", MinimalKeys, true, [&](const ProjectConfig& config) {
			EXPECT_EQ(config.Version, "");
			EXPECT_EQ(config.AnimationPath, "Assets/Animation");
			EXPECT_EQ(config.DefaultNamespace, "RobotLab");
			EXPECT_EQ(config.ScriptAssemblyName, "RobotLab");
			EXPECT_EQ(config.ScriptModulePath, "Assets/Scripts/Binaries");
			EXPECT_TRUE(config.AutomaticallyReloadAssembly);
			EXPECT_TRUE(config.AutoSave);
			EXPECT_EQ(config.AutoSaveInterval, 60);
			EXPECT_EQ(PhysicsSystem::GetSettings(), OpenProjectPhysics()) << "no Physics map: settings unchanged";
			freshLayers();
			EXPECT_EQ(StreamingThreshold(), 99.0);
		} },
		{ "missing StartScene", without(MinimalKeys, "  StartScene: Scenes/Main.vscene\n"), false },
		{ "empty Physics", MinimalKeys + "  Physics: {}\n", true, [&](const ProjectConfig&) {
			EXPECT_EQ(PhysicsSystem::GetSettings(), MissingPhysicsKeyDefaults());
			freshLayers();
		} },
		{ "older PhysicsLayers key", MinimalKeys + R"(  Physics:
    PhysicsLayers:
      - Name: Arm
      - Name: Floor
        CollidesWithSelf: false
)", true, [&](const ProjectConfig&) {
			EXPECT_EQ(PhysicsLayerManager::GetLayerNames(), (std::vector<std::string>{ "Default", "Arm", "Floor" }));
			EXPECT_TRUE(PhysicsLayerManager::GetLayer("Arm").CollidesWithSelf);
			EXPECT_FALSE(PhysicsLayerManager::GetLayer("Floor").CollidesWithSelf);
		} },
		{ "Layers wins over PhysicsLayers", MinimalKeys + R"(  Physics:
    PhysicsLayers:
      - Name: Old
    Layers:
      - Name: New
)", true, [&](const ProjectConfig&) {
			EXPECT_EQ(PhysicsLayerManager::GetLayerNames(), (std::vector<std::string>{ "Default", "New" }));
		} },
		{ "one-sided CollidesWith", MinimalKeys + R"(  Physics:
    Layers:
      - Name: Arm
        CollidesWith:
          - Name: Floor
          - Name: Nowhere
      - Name: Floor
        CollidesWith: []
)", true, [&](const ProjectConfig&) {
			EXPECT_TRUE(PhysicsLayerManager::ShouldCollide(layer("Arm"), layer("Floor")));
			EXPECT_TRUE(PhysicsLayerManager::ShouldCollide(layer("Floor"), layer("Arm")));
			EXPECT_FALSE(PhysicsLayerManager::ShouldCollide(layer("Arm"), 0));
			EXPECT_FALSE(PhysicsLayerManager::ShouldCollide(0, layer("Floor")));
		} },
		{ "log tags", MinimalKeys + R"(  Log:
    Scene:
      Enabled: false
      LevelFilter: warn
    Physics:
      Enabled: true
      LevelFilter: Error
)", true, [&](const ProjectConfig&) {
			EXPECT_EQ(Log::GetTagSettings(), (Log::TagTable{ { "Physics", { true, Log::Level::Error } }, { "Project", { true, Log::Level::Trace } }, { "Scene", { false, Log::Level::Trace } } }));
		} },
		{ "threshold that is not a number", MinimalKeys + "  Audio:\n    FileStreamingDurationThreshold: long\n", true, [&](const ProjectConfig&) {
			EXPECT_EQ(StreamingThreshold(), 99.0);
		} },
		{ "asset folder outside the project", without(MinimalKeys, "  AssetDirectory: Assets\n") + "  AssetDirectory: Assets/../../Elsewhere\n", false },
		{ "start scene outside the project", without(MinimalKeys, "  StartScene: Scenes/Main.vscene\n") + "  StartScene: ../../Main.vscene\n", false },
		{ "absolute script module folder", MinimalKeys + "  ScriptModulePath: /usr/lib\n", false },
		{ "Name that is not text", without(MinimalKeys, "  Name: robot lab\n") + "  Name: [robot]\n", false },
		{ "Physics that is not a map", MinimalKeys + "  Physics: 3\n", false },
		{ "layer without a name", MinimalKeys + "  Physics:\n    Layers:\n      - CollidesWithSelf: true\n", false },
		{ "tag without Enabled, after a usable Physics map", MinimalKeys + "  Physics:\n    Layers:\n      - Name: Arm\n  Log:\n    Scene:\n      LevelFilter: Info\n", false },
		{ "text that is not YAML", MinimalKeys + "  Physics: [\n", false },
	};

	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		OpenAnotherProject();
		const PhysicsLayerTable openLayers = PhysicsLayerManager::GetTable();
		const Log::TagTable openTags = Log::GetTagSettings();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().Name = "Open";

		const bool read = ProjectSerializer(project).Deserialize(WriteProjectFile(test.Text));
		ASSERT_EQ(read, test.Reads);
		if (read)
		{
			EXPECT_EQ(project->GetConfig().Name, "robot lab");
			test.Check(project->GetConfig());
			continue;
		}
		EXPECT_EQ(project->GetConfig().Name, "Open");
		EXPECT_EQ(project->GetConfig().ProjectDirectory, "");
		EXPECT_EQ(PhysicsSystem::GetSettings(), OpenProjectPhysics());
		EXPECT_EQ(PhysicsLayerManager::GetTable(), openLayers);
		EXPECT_EQ(StreamingThreshold(), 99.0);
		EXPECT_EQ(Log::GetTagSettings(), openTags);
	}
}

// Integers are unsigned decimal: a guessed base would turn a zero-padded "010" into 8 and a
// hand-edited "0x10" into 16. Anything else is ignored, with a line naming the key.
TEST_F(ProjectFileTest, IntegersAreUnsignedDecimalOrIgnoredWithALineNamingThem)
{
	Log::Init();
	struct Case
	{
		std::string Key; // in "Project" or, after "Physics/", in the "Physics" map
		std::string Text;
		std::optional<int64_t> Value; // empty: the key is refused and gets its default
	};
	const Case cases[] = {
		{ "AutoSaveInterval", "010", 10 },
		{ "AutoSaveInterval", "0", 0 },
		{ "AutoSaveInterval", "2147483647", 2147483647 },
		{ "AutoSaveInterval", "2147483648", std::nullopt },
		{ "AutoSaveInterval", "0x10", std::nullopt },
		{ "AutoSaveInterval", "-5", std::nullopt },
		{ "AutoSaveInterval", "+5", std::nullopt },
		{ "AutoSaveInterval", "1e3", std::nullopt },
		{ "AutoSaveInterval", "[30]", std::nullopt },
		{ "Physics/MaxBodies", "0100", 100 },
		{ "Physics/MaxBodies", "4294967295", 4294967295 },
		{ "Physics/MaxBodies", "4294967296", std::nullopt },
		{ "Physics/SolverPositionIterations", "0o7", std::nullopt },
		{ "Physics/CaptureMethod", "-1", std::nullopt },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Key + ": " + test.Text);
		const size_t logStart = TestSupport::ReadLogFile("VORNA.log").size();
		const bool inPhysics = test.Key.starts_with("Physics/");
		const std::string key = inPhysics ? test.Key.substr(8) : test.Key;
		const std::string text = MinimalKeys + (inPhysics ? "  Physics:\n    " : "  ") + key + ": " + test.Text + "\n";

		Ref<Project> project = Ref<Project>::Create();
		ASSERT_TRUE(ProjectSerializer(project).Deserialize(WriteProjectFile(text)));
		const PhysicsSettings& physics = PhysicsSystem::GetSettings();
		const std::map<std::string, int64_t> read = {
			{ "AutoSaveInterval", project->GetConfig().AutoSaveInterval },
			{ "Physics/MaxBodies", physics.MaxBodies },
			{ "Physics/SolverPositionIterations", physics.SolverPositionIterations },
			{ "Physics/CaptureMethod", physics.CaptureMethod },
		};
		const std::map<std::string, int64_t> defaults = { { "AutoSaveInterval", 60 }, { "Physics/MaxBodies", 1000 }, { "Physics/SolverPositionIterations", 8 }, { "Physics/CaptureMethod", 1 } };
		EXPECT_EQ(read.at(test.Key), test.Value.value_or(defaults.at(test.Key)));

		const std::string log = TestSupport::ReadLogFile("VORNA.log").substr(logStart);
		const std::string where = inPhysics ? test.Key : "Project/" + test.Key;
		EXPECT_EQ(log.find("[Project] " + where + " '") != std::string::npos, !test.Value) << log;
	}
	Log::Shutdown();
}

// Bodies name their layer by id: removing a layer must not move the others to new ids.
TEST_F(ProjectFileTest, LayersKeepTheirIdsAcrossRemovalSaveAndReopen)
{
	PhysicsLayerTable layers;
	const uint32_t a = layers.AddLayer("A", true);
	const uint32_t b = layers.AddLayer("B", false);
	const uint32_t c = layers.AddLayer("C", false);
	ASSERT_EQ(std::vector<uint32_t>({ a, b, c }), std::vector<uint32_t>({ 1, 2, 3 }));
	layers.SetLayerCollision(b, c, true);
	layers.SetCollidesWithSelf(c, false);
	layers.RemoveLayer(a);
	PhysicsLayerManager::SetTable(layers);
	const std::filesystem::path path = m_ProjectDirectory / "Robot.vproj";
	ASSERT_TRUE(ProjectSerializer(Ref<Project>::Create()).Serialize(path));

	PhysicsLayerManager::SetTable(PhysicsLayerTable());
	ASSERT_TRUE(ProjectSerializer(Ref<Project>::Create()).Deserialize(path));
	EXPECT_EQ(PhysicsLayerManager::GetLayer("B").LayerID, 2u);
	EXPECT_EQ(PhysicsLayerManager::GetLayer("C").LayerID, 3u);
	EXPECT_EQ(PhysicsLayerManager::GetTable(), layers) << "masks and flags come back with the ids";
}

TEST_F(ProjectFileTest, LayersWithoutAUsableIdTakeTheLowestFreeOnes)
{
	Log::Init();
	const size_t logStart = TestSupport::ReadLogFile("VORNA.log").size();
	struct Case
	{
		const char* Name;
		std::string Layers;
		std::vector<std::pair<std::string, uint32_t>> Ids;
	};
	const Case cases[] = {
		// Files written before ids were stored number layers in file order, as they always did.
		{ "no ids", "      - Name: B\n      - Name: C\n", { { "B", 1 }, { "C", 2 } } },
		{ "ids kept, the rest after them", "      - Name: S\n      - Name: P\n        ID: 2\n", { { "P", 2 }, { "S", 1 } } },
		{ "ids that cannot be used", R"(      - Name: P
        ID: 5
      - Name: Q
        ID: 5
      - Name: R
        ID: 0x3
      - Name: T
        ID: 0
      - Name: U
        ID: 32
)", { { "P", 5 }, { "Q", 1 }, { "R", 2 }, { "T", 3 }, { "U", 4 } } },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		ASSERT_TRUE(ProjectSerializer(Ref<Project>::Create()).Deserialize(WriteProjectFile(MinimalKeys + "  Physics:\n    Layers:\n" + test.Layers)));
		for (const auto& [name, id] : test.Ids)
			EXPECT_EQ(PhysicsLayerManager::GetLayer(name).LayerID, id) << name;
	}
	const std::string log = TestSupport::ReadLogFile("VORNA.log").substr(logStart);
	for (const char* refused : { "Physics/Layers/Q/ID 5 ", "Physics/Layers/R/ID '0x3'", "Physics/Layers/T/ID 0 ", "Physics/Layers/U/ID 32 " })
		EXPECT_NE(log.find(refused), std::string::npos) << refused;
	Log::Shutdown();
}

TEST_F(ProjectFileTest, ValidityCheckNamesWhatIsWrong)
{
	struct Case
	{
		const char* Name;
		const char* Text; // null: no file
		const char* Error; // null: valid, the error text untouched
	};
	const Case cases[] = {
		{ "no file", nullptr, "Failed to open file" },
		{ "not YAML", "Project: [Name", "YAML parse error: " },
		{ "empty file", "", "Missing required Project/Name node" },
		{ "no Name", "Project:\n  Version: 1\n", "Missing required Project/Name node" },
		{ "Project is not a map", "Project: Robot\n", "Missing required Project/Name node" },
		{ "root is a list", "- Project\n", "Missing required Project/Name node" },
		{ "minimal keys", MinimalKeys.c_str(), nullptr },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		const std::filesystem::path path = test.Text ? WriteProjectFile(test.Text) : m_Root / "Missing.vproj";
		std::string error = "untouched";
		EXPECT_EQ(ProjectSerializer::IsValidProjectFile(path, &error), test.Error == nullptr);
		if (test.Error)
			EXPECT_TRUE(error.starts_with(test.Error)) << error;
		else
			EXPECT_EQ(error, "untouched");
	}
	std::string error;
	EXPECT_FALSE(ProjectSerializer::IsValidProjectFile(m_Root, &error)) << "a folder";
	EXPECT_EQ(error, "Failed to open file");
	EXPECT_FALSE(ProjectSerializer::IsValidProjectFile(m_Root / "Missing.vproj", nullptr));
}

} // namespace Vorna
