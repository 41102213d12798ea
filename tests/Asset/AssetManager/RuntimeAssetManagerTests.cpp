#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/RuntimeAssetManager.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Serialization/AssetPack.h"

#include "Serialization/AssetPackTestSupport.h"
#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Vorna {

namespace {

using TestSupport::BlobAsset;
using TestSupport::BlobLog;
using TestSupport::BlobSerializer;

// A runtime project over a pack: scene 10 lists three textures (31, 32, 33), a material (40) and
// a material whose data is broken (41); scene 20 lists material 50 only.
class RuntimeAssetManagerTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_Application = std::make_unique<Application>(TestSupport::HeadlessApplicationSpecification());
		TestSupport::WriteHandPack(m_Root / "AssetPack.vap", {
			{ 10, {
				{ 31, { AssetType::Texture, "texture 31" } },
				{ 32, { AssetType::Texture, "texture 32" } },
				{ 33, { AssetType::Texture, "texture 33" } },
				{ 40, { AssetType::Material, "material 40" } },
				{ 41, { AssetType::Material, "broken material" } },
			} },
			{ 20, { { 50, { AssetType::Material, "material 50" } } } },
		});
		Ref<AssetPack> pack = AssetPack::Load(m_Root / "AssetPack.vap");
		ASSERT_TRUE(pack);

		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Root;
		Project::SetActiveRuntime(project, pack);
		m_Manager = Project::GetAssetManager().As<RuntimeAssetManager>();
		ASSERT_TRUE(m_Manager);
		// The manager's start rebuilt the importer's table; the blobs come on top.
		AssetImporter::RegisterSerializer(AssetType::Texture, std::make_unique<BlobSerializer>(AssetType::Texture, m_Blobs));
		AssetImporter::RegisterSerializer(AssetType::Material, std::make_unique<BlobSerializer>(AssetType::Material, m_Blobs));
		AssetManager::RegisterPlaceholder(AssetType::Texture, [this] { return m_WhiteTexture; });
	}

	void TearDown() override
	{
		m_Manager = nullptr;
		Project::SetActive(nullptr);
		m_Application.reset();
		AssetImporter::Shutdown();
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// Synchronises as the frame loop does until the handle is no longer pending (five seconds at most).
	bool SyncUntilSettled(AssetHandle handle)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (m_Manager->IsAssetPending(handle))
		{
			if (std::chrono::steady_clock::now() > deadline)
				return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
			m_Manager->SyncWithAssetThread();
		}
		return true;
	}

	std::unique_ptr<Application> m_Application;
	Ref<RuntimeAssetManager> m_Manager;
	std::shared_ptr<BlobLog> m_Blobs = std::make_shared<BlobLog>();
	Ref<Asset> m_WhiteTexture = Ref<BlobAsset>::Create(AssetType::Texture, "white");
};

TEST_F(RuntimeAssetManagerTest, TwoAsyncRequestsQueueOneLoadThatIsReadyAfterTheNextSync)
{
	ASSERT_TRUE(m_Manager->LoadScene(10) == nullptr) << "scene records of this pack hold no data";
	EXPECT_EQ(m_Manager->GetCurrentSceneHandle(), 0u) << "a scene that does not load leaves the current scene";

	// Before any scene is loaded the request carries scene 0, which searches every scene.
	const AsyncAssetResult<Asset> first = m_Manager->GetAssetAsync(50);
	const AsyncAssetResult<Asset> second = m_Manager->GetAssetAsync(50);
	EXPECT_FALSE(first.IsReady);
	EXPECT_FALSE(second.IsReady);
	EXPECT_FALSE(first.Asset) << "materials have no placeholder";
	ASSERT_TRUE(SyncUntilSettled(50));
	EXPECT_EQ(m_Blobs->Reads.load(), 1);

	const AsyncAssetResult<Asset> third = m_Manager->GetAssetAsync(50);
	ASSERT_TRUE(third.IsReady);
	EXPECT_EQ(third.Asset.As<BlobAsset>()->Text, "material 50");
	EXPECT_EQ(third.Asset->Handle, 50u);
	EXPECT_TRUE(m_Manager->IsAssetLoaded(50));
}

TEST_F(RuntimeAssetManagerTest, ATypeWithAPlaceholderShowsItWhileLoading)
{
	const AsyncAssetResult<Asset> texture = m_Manager->GetAssetAsync(31);
	EXPECT_FALSE(texture.IsReady);
	EXPECT_EQ(texture.Asset, m_WhiteTexture);
	const AsyncAssetResult<Asset> unknown = m_Manager->GetAssetAsync(999);
	EXPECT_FALSE(unknown.IsReady);
	EXPECT_FALSE(unknown.Asset);
	ASSERT_TRUE(SyncUntilSettled(31));
	EXPECT_TRUE(m_Manager->GetAssetAsync(31).IsReady);
	EXPECT_TRUE(SyncUntilSettled(999)) << "a handle the pack lacks is not left pending";
}

TEST_F(RuntimeAssetManagerTest, AFailedBackgroundLoadIsNotLeftPendingAndCanBeAskedAgain)
{
	EXPECT_FALSE(m_Manager->GetAssetAsync(41).IsReady);
	ASSERT_TRUE(SyncUntilSettled(41));
	EXPECT_FALSE(m_Manager->IsAssetLoaded(41));
	EXPECT_FALSE(m_Manager->GetAssetAsync(41).IsReady);
	ASSERT_TRUE(SyncUntilSettled(41));
	EXPECT_EQ(m_Blobs->Reads.load(), 2) << "the second request was queued again";
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("Failed to load asset 41"), std::string::npos);
}

TEST_F(RuntimeAssetManagerTest, OnlyLoadedAndMemoryAssetsAreListedByType)
{
	ASSERT_TRUE(m_Manager->GetAsset(32));
	Ref<Asset> memory = Ref<BlobAsset>::Create(AssetType::Texture, "generated");
	memory->Handle = 77;
	m_Manager->AddMemoryOnlyAsset(memory);
	EXPECT_EQ(m_Manager->GetAllAssetsWithType(AssetType::Texture), (std::unordered_set<AssetHandle>{ 32, 77 }));
	EXPECT_TRUE(m_Manager->IsAssetHandleValid(33)) << "valid without being loaded";
	EXPECT_TRUE(m_Manager->IsAssetHandleValid(77));
	EXPECT_FALSE(m_Manager->IsAssetHandleValid(0));
	EXPECT_FALSE(m_Manager->IsAssetValid(41));
	EXPECT_TRUE(m_Manager->IsAssetMissing(999));
	EXPECT_EQ(m_Manager->GetAssetType(40), AssetType::Material);
	EXPECT_TRUE(m_Manager->GetDependencies(40).empty());
}

TEST_F(RuntimeAssetManagerTest, OtherThreadsLoadThroughTheAssetThreadAndTheMainThreadTakesItIn)
{
	Ref<Asset> fromWorker;
	std::thread worker([&] { fromWorker = m_Manager->GetAsset(40); });
	worker.join();
	ASSERT_TRUE(fromWorker);
	EXPECT_EQ(fromWorker->Handle, 40u);
	EXPECT_FALSE(m_Manager->IsAssetLoaded(40)) << "the loaded table belongs to the main thread";
	m_Manager->SyncWithAssetThread();
	EXPECT_TRUE(m_Manager->IsAssetLoaded(40));
}

} // namespace

} // namespace Vorna
