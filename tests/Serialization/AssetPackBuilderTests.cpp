#include "Vorna/Asset/SceneAssetSerializer.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Serialization/AssetPack.h"
#include "Vorna/Serialization/AssetPackSerializer.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace Vorna {

namespace {

// The progress value of the build in flight, for the scene serializer below to look at.
std::atomic<float>* s_Progress = nullptr;

// The engine's scene packer, noting the progress value each time the builder hands it a scene.
class ProgressNotingSceneSerializer : public SceneAssetSerializer
{
public:
	explicit ProgressNotingSceneSerializer(std::vector<float>& seen) : m_Seen(seen) {}
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override
	{
		m_Seen.push_back(s_Progress ? s_Progress->load() : -1.0f);
		return SceneAssetSerializer::SerializeToAssetPack(handle, stream, info);
	}

private:
	std::vector<float>& m_Seen;
};

// The engine's scene packer, held at a gate until the test opens it (ten seconds at most).
class GatedSceneSerializer : public SceneAssetSerializer
{
public:
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override
	{
		{
			std::unique_lock lock(Mutex);
			Entered = true;
			Condition.notify_all();
			Condition.wait_for(lock, std::chrono::seconds(10), [] { return Open; });
		}
		return SceneAssetSerializer::SerializeToAssetPack(handle, stream, info);
	}

	static inline std::mutex Mutex;
	static inline std::condition_variable Condition;
	static inline bool Entered = false;
	static inline bool Open = false;
};

} // namespace

// The "Packs" fixture project opened in the editor's asset manager: two scenes sharing the prefab
// "Crate" and its mesh collider (6001), and a convex hull (6002) in the first scene.
class AssetPackBuilderTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		std::filesystem::copy(TestSupport::TestsSourceDirectory() / "Fixtures/Projects/Packs/Assets", m_AssetDirectory, std::filesystem::copy_options::recursive);
		ProjectConfig& config = m_Project->GetConfig();
		config.ScriptAssemblyName = "Packs";
		config.ScriptModulePath = "Assets/Scripts/Binaries";
		m_AppLogStart = TestSupport::ReadLogFile("APP.log").size();
	}

	void TearDown() override
	{
		s_Progress = nullptr;
		EditorAssetProjectTest::TearDown();
	}

	// Builds on a thread of its own, as the editor's background task does.
	void Build(EntityDomain domain)
	{
		s_Progress = &m_Progress;
		std::thread task([&] { EXPECT_FALSE(AssetPack::CreateFromActiveProject(m_Progress, domain)); });
		task.join();
	}

	void WriteAssembly(const std::string& file, const std::string& bytes)
	{
		WriteAsset(std::filesystem::path("Scripts/Binaries") / file, bytes);
	}

	std::filesystem::path ClientPack() const { return m_AssetDirectory / "AssetPack.vap"; }
	std::filesystem::path ServerPack() const { return m_AssetDirectory / "ServerAssetPack.vap"; }
	std::string AppLog() const { return TestSupport::ReadLogFile("APP.log").substr(m_AppLogStart); }

	std::atomic<float> m_Progress = 0.5f;
	size_t m_AppLogStart = 0;
};

TEST_F(AssetPackBuilderTest, TheClientPackListsEachScenesAssetsAndStoresASharedOneOnce)
{
	OpenProject();
	Build(EntityDomain::Client);
	EXPECT_FLOAT_EQ(m_Progress.load(), 1.0f);
	EXPECT_NE(AppLog().find("Client application binary is empty!"), std::string::npos);
	EXPECT_NE(AppLog().find("Project contains 2 used assets"), std::string::npos);

	AssetPackFile file;
	ASSERT_TRUE(AssetPackSerializer::DeserializeIndex(ClientPack(), file));
	EXPECT_EQ(std::to_string(file.Header.BuildVersion).size(), 12u);
	EXPECT_EQ(file.Index.AppBinaryOffset, 36u + (30 + 32 * 2) + (30 + 32 * 1));
	EXPECT_EQ(file.Index.AppBinarySize, 8u);
	ASSERT_EQ(file.Index.Scenes.size(), 2u);
	const auto& first = file.Index.Scenes.at(5001).Assets;
	const auto& second = file.Index.Scenes.at(5002).Assets;
	ASSERT_EQ(first.size(), 2u);
	ASSERT_EQ(second.size(), 1u);
	EXPECT_EQ(first.at(6001).Type, AssetType::MeshCollider);
	EXPECT_EQ(first.at(6002).Type, AssetType::ConvexHull);
	EXPECT_NE(first.at(6001).PackedSize, 0u);
	EXPECT_EQ(first.at(6001).PackedOffset, second.at(6001).PackedOffset);
	EXPECT_EQ(first.at(6001).PackedSize, second.at(6001).PackedSize);
	EXPECT_EQ(first.at(6002).PackedSize, 51u) << "the hull's pack region is its file";
}

TEST_F(AssetPackBuilderTest, ARuntimeReadsBackTheSceneTheEditorLoads)
{
	OpenProject();
	Build(EntityDomain::Client);
	Ref<AssetPack> pack = AssetPack::Load(ClientPack());
	ASSERT_TRUE(pack);
	Ref<Scene> packed = pack->LoadScene(5001);
	ASSERT_TRUE(packed);
	EXPECT_EQ(packed->Handle, 5001u);

	Ref<Scene> edited = Ref<Scene>::Create("Editor", true);
	ASSERT_TRUE(SceneSerializer(edited).Deserialize(m_AssetDirectory / "Scenes/First.vscene", nullptr));
	// Written out again, both loads give the same text: the same entities and component values.
	SceneSerializer(packed).Serialize(m_Root / "packed.vscene");
	SceneSerializer(edited).Serialize(m_Root / "edited.vscene");
	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "packed.vscene"), TestSupport::ReadTextFile(m_Root / "edited.vscene"));
	EXPECT_EQ(packed->GetEntityWithUUID(7002).GetComponent<TransformComponent>().Translation, glm::vec3(1.0f, 0.5f, 2.0f));

	const Ref<Asset> collider = pack->LoadAsset(5002, 6001);
	ASSERT_TRUE(collider);
	EXPECT_EQ(collider->GetAssetType(), AssetType::MeshCollider);
	EXPECT_EQ(collider->Handle, 6001u);
}

TEST_F(AssetPackBuilderTest, WithoutScenesNothingIsWrittenAndProgressStaysAtZero)
{
	std::filesystem::remove_all(m_AssetDirectory / "Scenes");
	WriteRegistry("Assets: []\n");
	OpenProject();
	Build(EntityDomain::Client);
	EXPECT_FLOAT_EQ(m_Progress.load(), 0.0f);
	EXPECT_FALSE(std::filesystem::exists(ClientPack()));
	EXPECT_NE(AppLog().find("There are no scenes in the project.  Nothing to serialize to asset pack!"), std::string::npos);
}

TEST_F(AssetPackBuilderTest, ScenesThatFailStillGiveAClientPackWithTheBinary)
{
	WriteAsset("Scenes/First.vscene", "Scene: [broken\n");
	WriteAsset("Scenes/Second.vscene", "");
	WriteAssembly("Packs.dll", "client assembly");
	OpenProject();
	Build(EntityDomain::Client);

	EXPECT_NE(AppLog().find("Failed to deserialize Scene: Scenes/First.vscene (5001)"), std::string::npos);
	EXPECT_NE(AppLog().find("Project contains 0 used assets"), std::string::npos);
	Ref<AssetPack> pack = AssetPack::Load(ClientPack());
	ASSERT_TRUE(pack);
	EXPECT_TRUE(pack->GetFile().Index.Scenes.empty());
	EXPECT_EQ(pack->GetFile().Index.AppBinaryOffset, 36u);
	Buffer binary = pack->ReadAppBinary();
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(binary.Data), binary.Size), "client assembly");
	binary.Release();
}

TEST_F(AssetPackBuilderTest, AServerPackNeedsTheServerAssembly)
{
	WriteAssembly("Packs.dll", "client assembly");
	OpenProject();
	Build(EntityDomain::Server);
	EXPECT_FLOAT_EQ(m_Progress.load(), 1.0f);
	EXPECT_FALSE(std::filesystem::exists(ServerPack()));
	EXPECT_NE(AppLog().find("Server application binary is empty!  Skipping server asset pack generation."), std::string::npos);

	WriteAssembly("Packs.Server.dll", "server assembly");
	Build(EntityDomain::Server);
	Ref<AssetPack> pack = AssetPack::Load(ServerPack());
	ASSERT_TRUE(pack);
	EXPECT_EQ(pack->GetFile().Index.Scenes.size(), 2u);
}

TEST_F(AssetPackBuilderTest, BuildingBothDomainsRunsProgressFromZeroToOneTwice)
{
	WriteAssembly("Packs.Server.dll", "server assembly");
	OpenProject();
	std::vector<float> seen;
	AssetImporter::RegisterSerializer(AssetType::Scene, std::make_unique<ProgressNotingSceneSerializer>(seen));

	Build(EntityDomain::Client);
	EXPECT_FLOAT_EQ(m_Progress.load(), 1.0f);
	Build(EntityDomain::Server);
	EXPECT_FLOAT_EQ(m_Progress.load(), 1.0f);
	// The scenes are packed after the scene pass (0.5) and before the end, in both builds.
	ASSERT_EQ(seen.size(), 4u);
	EXPECT_FLOAT_EQ(seen[0], 0.5f);
	EXPECT_FLOAT_EQ(seen[1], 0.7f);
	EXPECT_FLOAT_EQ(seen[2], 0.5f);
	EXPECT_FLOAT_EQ(seen[3], 0.7f);
}

TEST_F(AssetPackBuilderTest, AProjectSwitchWaitsUntilTheBuildEnds)
{
	OpenProject();
	AssetImporter::RegisterSerializer(AssetType::Scene, std::make_unique<GatedSceneSerializer>());
	std::thread build([&] { AssetPack::CreateFromActiveProject(m_Progress, EntityDomain::Client); });
	{
		std::unique_lock lock(GatedSceneSerializer::Mutex);
		ASSERT_TRUE(GatedSceneSerializer::Condition.wait_for(lock, std::chrono::seconds(10), [] { return GatedSceneSerializer::Entered; }));
	}

	std::atomic<bool> switched = false;
	std::thread closing([&] {
		Project::SetActive(nullptr);
		switched = true;
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	EXPECT_FALSE(switched.load()) << "the project was closed under a running build";
	EXPECT_TRUE(Project::GetEditorAssetManager());
	{
		std::scoped_lock lock(GatedSceneSerializer::Mutex);
		GatedSceneSerializer::Open = true;
	}
	GatedSceneSerializer::Condition.notify_all();
	build.join();
	closing.join();
	m_Manager = nullptr; // closed by the switch

	EXPECT_TRUE(switched.load());
	EXPECT_FALSE(Project::GetActive());
	Ref<AssetPack> pack = AssetPack::Load(ClientPack());
	ASSERT_TRUE(pack);
	EXPECT_EQ(pack->GetFile().Index.Scenes.size(), 2u);
}

TEST_F(AssetPackBuilderTest, AssetsWhoseFilesLieOutsideTheProjectAreLeftOut)
{
	// The registry places the collider outside the project folder.
	std::filesystem::copy_file(m_AssetDirectory / "Colliders/Shared.vmc", m_Root / "Outside.vmc");
	std::string registry = TestSupport::ReadTextFile(RegistryPath());
	registry.replace(registry.find("Colliders/Shared.vmc"), std::strlen("Colliders/Shared.vmc"), "../../Outside.vmc");
	WriteRegistry(registry);
	OpenProject();
	Build(EntityDomain::Client);

	EXPECT_NE(AppLog().find("Asset 6001 (../../Outside.vmc) lies outside the project folder"), std::string::npos);
	AssetPackFile file;
	ASSERT_TRUE(AssetPackSerializer::DeserializeIndex(ClientPack(), file));
	EXPECT_FALSE(file.Index.Scenes.at(5002).Assets.contains(6001));
	EXPECT_TRUE(file.Index.Scenes.at(5001).Assets.contains(6002));
}

} // namespace Vorna
