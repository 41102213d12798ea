#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Project/ProjectSerializer.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace Vorna {

namespace {

// Reads little-endian values off the front of a byte string, as a reader of the format would.
class ByteCursor
{
public:
	explicit ByteCursor(std::string bytes) : m_Bytes(std::move(bytes)) {}

	template<typename T>
	T Next()
	{
		T value{};
		EXPECT_LE(m_At + sizeof(T), m_Bytes.size());
		if (m_At + sizeof(T) <= m_Bytes.size())
			std::memcpy(&value, m_Bytes.data() + m_At, sizeof(T));
		m_At += sizeof(T);
		return value;
	}
	std::string NextString()
	{
		const uint64_t length = Next<uint64_t>();
		std::string text = m_Bytes.substr(m_At, length);
		m_At += length;
		return text;
	}
	size_t Position() const { return m_At; }

private:
	std::string m_Bytes;
	size_t m_At = 0;
};

} // namespace

// A project "Robot" with its start scene registered, and the engine-wide state the runtime
// project file carries, restored after each test.
class RuntimeProjectFileTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		MiniAudioEngine::Init();
		WriteAsset("Scenes/Main.vscene", "Scene: Main\nEntities: []\n");
		OpenProject();
		m_StartScene = m_Manager->GetAssetHandleFromFilePath("Scenes/Main.vscene");
		ASSERT_NE(m_StartScene, 0u);
	}

	void TearDown() override
	{
		MiniAudioEngine::Shutdown();
		PhysicsSystem::GetSettings() = m_SavedPhysics;
		PhysicsLayerManager::SetTable(m_SavedLayers);
		Log::SetTagSettings(m_SavedTags);
		EditorAssetProjectTest::TearDown();
	}

	std::filesystem::path RuntimeFile() const { return m_ProjectDirectory / "Project.vdat"; }

	// Two layers besides Default that collide only with each other, distinct physics settings and
	// threshold, and two named tags.
	void SetDistinctState()
	{
		PhysicsLayerTable layers;
		const uint32_t a = layers.AddLayer("A", false);
		const uint32_t b = layers.AddLayer("B", false);
		layers.SetCollidesWithSelf(a, false);
		layers.SetLayerCollision(a, b, true);
		PhysicsLayerManager::SetTable(layers);
		PhysicsSystem::GetSettings() = { 0.25f, { 1.0f, 2.0f, 3.0f }, 4, 5, 6, true, 2 };
		MiniAudioEngine::Get()->SetUserConfiguration({ 12.5 });
		Log::SetTagSettings({ { "", { true, Log::Level::Trace } }, { "Physics", { false, Log::Level::Warn } }, { "Scene", { true, Log::Level::Info } } });
	}

	// Another project's state, which a failed read must leave as it is.
	void SetOtherState()
	{
		PhysicsLayerTable layers;
		layers.AddLayer("Conveyor", true);
		PhysicsLayerManager::SetTable(layers);
		PhysicsSystem::GetSettings() = { 0.5f, { 0.0f, -1.0f, 0.0f }, 9, 9, 9, false, 0 };
		Log::SetTagSettings({ { "Project", { true, Log::Level::Trace } } });
	}

	AssetHandle m_StartScene = 0;

private:
	const PhysicsSettings m_SavedPhysics = PhysicsSystem::GetSettings();
	const PhysicsLayerTable m_SavedLayers = PhysicsLayerManager::GetTable();
	const Log::TagTable m_SavedTags = Log::GetTagSettings();
};

TEST_F(RuntimeProjectFileTest, AMinimalProjectIsSixtyBytes)
{
	PhysicsLayerManager::SetTable(PhysicsLayerTable());
	Log::SetTagSettings({ { "", { true, Log::Level::Trace } } }); // the unnamed entry is not stored
	ASSERT_TRUE(ProjectSerializer(m_Project).SerializeRuntime(RuntimeFile()));

	ByteCursor file(TestSupport::ReadTextFile(RuntimeFile()));
	EXPECT_EQ(std::filesystem::file_size(RuntimeFile()), 60u);
	EXPECT_EQ(std::string(file.Next<std::array<char, 4>>().data(), 4), "VDAT");
	EXPECT_EQ(file.Next<uint32_t>(), 1u);
	EXPECT_EQ(file.Next<uint64_t>(), uint64_t(m_StartScene));
}

TEST_F(RuntimeProjectFileTest, LayersAreStoredByNameWithTheirCollisions)
{
	SetDistinctState();
	ASSERT_TRUE(ProjectSerializer(m_Project).SerializeRuntime(RuntimeFile()));

	ByteCursor file(TestSupport::ReadTextFile(RuntimeFile()));
	file.Next<std::array<char, 24>>();
	EXPECT_FLOAT_EQ(file.Next<float>(), 0.25f);
	EXPECT_FLOAT_EQ(file.Next<float>(), 1.0f);
	EXPECT_FLOAT_EQ(file.Next<float>(), 2.0f);
	EXPECT_FLOAT_EQ(file.Next<float>(), 3.0f);
	EXPECT_EQ(file.Next<uint32_t>(), 4u);
	EXPECT_EQ(file.Next<uint32_t>(), 5u);
	EXPECT_EQ(file.Next<uint32_t>(), 6u);
	EXPECT_EQ(file.Next<uint32_t>(), 2u);
	EXPECT_EQ(file.NextString(), "A");
	EXPECT_EQ(file.NextString(), "B");
	EXPECT_EQ(file.Next<uint8_t>(), 0u); // A does not collide with itself
	EXPECT_EQ(file.Next<uint32_t>(), 1u);
	EXPECT_EQ(file.NextString(), "B");
	EXPECT_EQ(file.Next<uint8_t>(), 1u);
	EXPECT_EQ(file.Next<uint32_t>(), 1u);
	EXPECT_EQ(file.NextString(), "A");
	EXPECT_EQ(file.Next<uint32_t>(), 2u); // the named tags, in name order
	EXPECT_EQ(file.NextString(), "Physics");
	EXPECT_EQ(file.Next<uint8_t>(), 0u);
	EXPECT_EQ(file.Next<uint8_t>(), uint8_t(Log::Level::Warn));
	EXPECT_EQ(file.NextString(), "Scene");
	EXPECT_EQ(file.Next<uint8_t>(), 1u);
	EXPECT_EQ(file.Next<uint8_t>(), uint8_t(Log::Level::Info));
	EXPECT_EQ(file.Position(), std::filesystem::file_size(RuntimeFile()));
}

TEST_F(RuntimeProjectFileTest, ReadingRestoresTheStateAndProjectYamlTagsWin)
{
	SetDistinctState();
	ASSERT_TRUE(ProjectSerializer(m_Project).SerializeRuntime(RuntimeFile()));
	const PhysicsLayerTable writtenLayers = PhysicsLayerManager::GetTable();
	std::ofstream(m_ProjectDirectory / "Project.yaml") << "Project:\n  Name: ignored\n  Log:\n    Scene:\n      Enabled: false\n      LevelFilter: Error\n";

	SetOtherState();
	MiniAudioEngine::Get()->SetUserConfiguration({ 99.0 });
	Ref<Project> runtime = Ref<Project>::Create();
	ASSERT_TRUE(ProjectSerializer(runtime).DeserializeRuntime(RuntimeFile()));

	EXPECT_EQ(runtime->GetConfig().StartSceneHandle, m_StartScene);
	EXPECT_EQ(runtime->GetConfig().ProjectDirectory, m_ProjectDirectory);
	EXPECT_DOUBLE_EQ(MiniAudioEngine::Get()->GetUserConfiguration().FileStreamingDurationThreshold, 12.5);
	const PhysicsSettings& physics = PhysicsSystem::GetSettings();
	EXPECT_FLOAT_EQ(physics.FixedTimestep, 0.25f);
	EXPECT_EQ(physics.Gravity, glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(physics.MaxBodies, 6u);
	EXPECT_FALSE(physics.CaptureOnPlay) << "capture settings are not in the file and keep their values";
	EXPECT_EQ(PhysicsLayerManager::GetTable().GetLayers(), writtenLayers.GetLayers());

	const Log::TagTable tags = Log::GetTagSettings();
	EXPECT_FALSE(tags.at("Scene").Enabled);
	EXPECT_EQ(tags.at("Scene").LevelFilter, Log::Level::Error);
	EXPECT_FALSE(tags.at("Physics").Enabled);
}

TEST_F(RuntimeProjectFileTest, ABadFileIsRefusedAndChangesNothing)
{
	SetDistinctState();
	ASSERT_TRUE(ProjectSerializer(m_Project).SerializeRuntime(RuntimeFile()));
	const std::string good = TestSupport::ReadTextFile(RuntimeFile());

	SetOtherState();
	const PhysicsSettings physicsBefore = PhysicsSystem::GetSettings();
	const PhysicsLayerTable layersBefore = PhysicsLayerManager::GetTable();
	const auto refused = [&](const std::string& bytes, const std::string& yaml = {}) {
		std::ofstream(RuntimeFile(), std::ios::binary | std::ios::trunc) << bytes;
		std::filesystem::remove(m_ProjectDirectory / "Project.yaml");
		if (!yaml.empty())
			std::ofstream(m_ProjectDirectory / "Project.yaml") << yaml;
		Ref<Project> runtime = Ref<Project>::Create();
		const bool read = ProjectSerializer(runtime).DeserializeRuntime(RuntimeFile());
		const Log::TagTable tags = Log::GetTagSettings();
		return !read && PhysicsSystem::GetSettings() == physicsBefore && PhysicsLayerManager::GetTable().GetLayers() == layersBefore.GetLayers()
			&& !tags.contains("Physics") && runtime->GetConfig().ProjectDirectory.empty();
	};

	for (size_t length = 0; length < good.size(); length++)
		EXPECT_TRUE(refused(good.substr(0, length))) << "cut at " << length;

	// Counts beyond the file: the layer count (byte 52), then the first layer name's length.
	for (size_t at : { size_t(52), size_t(56) })
	{
		std::string huge = good;
		std::memset(huge.data() + at, 0xFF, at == 52 ? 4 : 8);
		EXPECT_TRUE(refused(huge)) << "huge value at " << at;
	}
	EXPECT_TRUE(refused(good, "Project:\n  Log:\n    Scene:\n      LevelFilter: Error\n")) << "a tag without Enabled";
	EXPECT_TRUE(refused(good, "Other: 1\n")) << "no Project entry";
	EXPECT_TRUE(refused(good, "Project: [\n")) << "not YAML";

	std::string version2 = good;
	version2[4] = 2;
	EXPECT_TRUE(refused(version2));
	EXPECT_NE(LogText().find("Project version 2 is not compatible with current version 1"), std::string::npos);
	std::string otherMagic = good;
	otherMagic[0] = 'X';
	EXPECT_TRUE(refused(otherMagic));
	EXPECT_NE(LogText().find("Project file has invalid header (XDAT)"), std::string::npos);
	std::filesystem::remove(RuntimeFile());
	EXPECT_FALSE(ProjectSerializer(Ref<Project>::Create()).DeserializeRuntime(RuntimeFile()));
}

TEST_F(RuntimeProjectFileTest, WithoutARegisteredStartSceneNothingIsWritten)
{
	for (const char* startScene : { "", "Scenes/Elsewhere.vscene" })
	{
		m_Project->GetConfig().StartScene = startScene;
		EXPECT_FALSE(ProjectSerializer(m_Project).SerializeRuntime(RuntimeFile()));
		EXPECT_FALSE(std::filesystem::exists(RuntimeFile()));
		EXPECT_NE(LogText().find(fmt::format("Error building runtime project - no start scene could be found! (StartScene: {})", startScene)), std::string::npos);
	}
}

} // namespace Vorna
