#include "Asset/AssetManager/EditorAssetTestProject.h"

#include "Vorna/Asset/AssetManager.h"

#include <gmock/gmock.h>

#include <fstream>
#include <set>

namespace Vorna {

using TestSupport::TextAsset;

namespace {

class EditorAssetManagerTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		WriteAsset("Scripts/Arm.cs", "arm");
		WriteAsset("Scripts/Leg.cs", "leg");
		WriteAsset("Scripts/Broken.cs", "broken");
		WriteAsset("Scripts/Invalid.cs", "invalid");
		WriteAsset("Scripts/Throws.cs", "throw");
		OpenProject();
		m_Arm = m_Manager->GetAssetHandleFromFilePath("Scripts/Arm.cs");
		m_Leg = m_Manager->GetAssetHandleFromFilePath("Scripts/Leg.cs");
		ASSERT_NE(m_Arm, 0u);
		ASSERT_NE(m_Leg, 0u);
	}

	Ref<TextAsset> Loaded(AssetHandle handle)
	{
		const auto& loaded = m_Manager->GetLoadedAssets();
		const auto it = loaded.find(handle);
		return it == loaded.end() ? nullptr : it->second.As<TextAsset>();
	}

	AssetHandle m_Arm = 0;
	AssetHandle m_Leg = 0;
};

// The names of the threads of this process, as the system shows them.
std::multiset<std::string> ThreadNames()
{
	std::multiset<std::string> names;
	for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
	{
		std::string name;
		std::getline(std::ifstream(task.path() / "comm"), name);
		names.insert(name);
	}
	return names;
}

} // namespace

TEST_F(EditorAssetManagerTest, AssetThreadIsNamedAndEndsAtShutdown)
{
	EXPECT_EQ(ThreadNames().count("Asset Thread"), 1u);
	CloseProject();
	EXPECT_EQ(ThreadNames().count("Asset Thread"), 0u);
}

TEST_F(EditorAssetManagerTest, MainThreadLoadsOnceAndKeepsInvalidAssetsOut)
{
	const Ref<TextAsset> arm = AssetManager::GetAsset<TextAsset>(m_Arm);
	ASSERT_TRUE(arm);
	EXPECT_EQ(arm->Text, "arm");
	EXPECT_EQ(AssetManager::GetAsset<TextAsset>(m_Arm), arm);
	EXPECT_EQ(m_Serializer->Loads, 1);
	EXPECT_TRUE(m_Manager->IsAssetLoaded(m_Arm));
	EXPECT_TRUE(m_Manager->GetMetadata(m_Arm).IsDataLoaded);
	EXPECT_NE(m_Manager->GetMetadata(m_Arm).LastWriteTime, 0u);

	const AssetHandle invalid = m_Manager->GetAssetHandleFromFilePath("Scripts/Invalid.cs");
	EXPECT_FALSE(m_Manager->GetAsset(invalid));
	ASSERT_TRUE(m_Manager->GetAssetIncludingInvalid(invalid));
	EXPECT_FALSE(m_Manager->GetAssetIncludingInvalid(invalid)->IsValid());
	EXPECT_FALSE(m_Manager->IsAssetValid(invalid));
	EXPECT_FALSE(m_Manager->IsAssetLoaded(invalid));

	const AssetHandle throws = m_Manager->GetAssetHandleFromFilePath("Scripts/Throws.cs");
	EXPECT_FALSE(m_Manager->GetAsset(throws));
	EXPECT_THAT(LogText(), ::testing::HasSubstr("text importer gave up"));
	EXPECT_THAT(LogText(), ::testing::HasSubstr("[AssetManager] Failed to load asset Scripts/Throws.cs"));

	EXPECT_FALSE(m_Manager->GetAsset(0));
	EXPECT_FALSE(m_Manager->GetAsset(12345));
	EXPECT_EQ(m_Manager->GetAssetType(12345), AssetType::None);
	EXPECT_EQ(m_Manager->GetAssetType(m_Arm), AssetType::ScriptFile);
}

TEST_F(EditorAssetManagerTest, AsyncRequestedTwiceLoadsOnceAndArrivesAtTheNextSync)
{
	m_Serializer->CloseGate();
	const AsyncAssetResult<Asset> first = m_Manager->GetAssetAsync(m_Arm);
	const AsyncAssetResult<Asset> second = m_Manager->GetAssetAsync(m_Arm);
	EXPECT_FALSE(first.IsReady);
	EXPECT_FALSE(second.IsReady);
	EXPECT_FALSE(first.Asset) << "script files have no placeholder";
	EXPECT_EQ(m_Manager->GetMetadata(m_Arm).Status, AssetStatus::Loading);
	EXPECT_TRUE(m_Manager->HasPendingLoads());

	m_Serializer->OpenGate();
	ASSERT_TRUE(RunFramesUntil([&] { return m_Manager->IsAssetLoaded(m_Arm); }));
	const AsyncAssetResult<Asset> ready = m_Manager->GetAssetAsync(m_Arm);
	EXPECT_TRUE(ready.IsReady);
	EXPECT_EQ(ready.Asset.As<TextAsset>()->Text, "arm");
	EXPECT_EQ(m_Manager->GetMetadata(m_Arm).Status, AssetStatus::Ready);
	EXPECT_EQ(m_Serializer->Loads, 1);
	EXPECT_FALSE(m_Manager->HasPendingLoads());

	RunFrame();
	EXPECT_TRUE(m_ReloadedEvents.empty()) << "a first load is no reload";
}

TEST_F(EditorAssetManagerTest, AsyncLoadsArriveTogetherInQueueOrder)
{
	m_Serializer->CloseGate();
	m_Manager->GetAssetAsync(m_Arm);
	m_Manager->GetAssetAsync(m_Leg);
	m_Serializer->OpenGate();
	ASSERT_TRUE(RunFramesUntil([&] { return !m_Manager->HasPendingLoads(); }));
	EXPECT_TRUE(m_Manager->IsAssetLoaded(m_Arm));
	EXPECT_TRUE(m_Manager->IsAssetLoaded(m_Leg));
	const std::string log = LogText();
	EXPECT_LT(log.find("LOADING ASSET - Scripts/Arm.cs"), log.find("LOADING ASSET - Scripts/Leg.cs"));
}

TEST_F(EditorAssetManagerTest, OtherThreadsLoadThroughTheAssetThreadAndShareTheObject)
{
	Ref<Asset> fromWorker;
	Ref<Asset> again;
	std::thread worker([&] {
		fromWorker = AssetManager::GetAsset<Asset>(m_Arm);
		again = AssetManager::GetAsset<Asset>(m_Arm);
	});
	worker.join();
	ASSERT_TRUE(fromWorker);
	EXPECT_EQ(again, fromWorker) << "a result waiting for the sync is handed out again";
	EXPECT_EQ(m_Serializer->Loads, 1);
	EXPECT_FALSE(m_Manager->IsAssetLoaded(m_Arm)) << "only the main thread's sync stores it";

	RunFrame();
	EXPECT_EQ(Loaded(m_Arm), fromWorker);

	std::thread([&] { again = AssetManager::GetAsset<Asset>(m_Arm); }).join();
	EXPECT_EQ(again, fromWorker);
	EXPECT_EQ(m_Serializer->Loads, 1);
}

TEST_F(EditorAssetManagerTest, EditingALoadedFileReloadsItOnceIntoANewObject)
{
	const Ref<TextAsset> before = AssetManager::GetAsset<TextAsset>(m_Arm);
	RunFrame(); // hands the loaded table to the asset thread, whose monitor now watches the file

	EditAsset("Scripts/Arm.cs", "arm v2", 10);
	ASSERT_TRUE(RunFramesUntil([&] { return Loaded(m_Arm) != before; }));
	EXPECT_EQ(Loaded(m_Arm)->Text, "arm v2");
	EXPECT_EQ(before->Text, "arm") << "the object readers hold is never changed";
	EXPECT_TRUE(m_ReloadedEvents.empty()) << "the event runs in the frame after the sync";

	RunFramesFor(std::chrono::milliseconds(400));
	EXPECT_EQ(m_ReloadedEvents, std::vector<AssetHandle>{ m_Arm });
	EXPECT_EQ(m_Serializer->Loads, 2);
	EXPECT_EQ(CountOf(LogText(), "[AssetSystem] RELOADING ASSET - Scripts/Arm.cs"), 1u);
}

TEST_F(EditorAssetManagerTest, FailedReloadWaitsForTheNextChange)
{
	AssetManager::GetAsset<TextAsset>(m_Arm);
	RunFrame();

	EditAsset("Scripts/Arm.cs", "broken on purpose", 10);
	ASSERT_TRUE(RunFramesUntil([&] { return m_Serializer->Loads == 2; }));
	RunFramesFor(std::chrono::milliseconds(500));
	EXPECT_EQ(m_Serializer->Loads, 2) << "no load, fail, load loop";
	EXPECT_EQ(CountOf(LogText(), "Failed to load asset"), 1u);
	EXPECT_EQ(Loaded(m_Arm)->Text, "arm") << "the previous data stays";

	EditAsset("Scripts/Arm.cs", "arm fixed", 20);
	ASSERT_TRUE(RunFramesUntil([&] { return Loaded(m_Arm)->Text == "arm fixed"; }));
	RunFrame();
	EXPECT_EQ(m_ReloadedEvents, std::vector<AssetHandle>{ m_Arm });
}

TEST_F(EditorAssetManagerTest, ImporterExceptionOnTheAssetThreadFailsOnlyThatLoad)
{
	const AssetHandle throws = m_Manager->GetAssetHandleFromFilePath("Scripts/Throws.cs");
	m_Manager->GetAssetAsync(throws);
	ASSERT_TRUE(RunFramesUntil([&] { return !m_Manager->HasPendingLoads(); }));
	EXPECT_FALSE(m_Manager->IsAssetLoaded(throws));
	EXPECT_THAT(LogText(), ::testing::HasSubstr("[AssetSystem] Failed to load asset"));

	m_Manager->GetAssetAsync(m_Leg);
	EXPECT_TRUE(RunFramesUntil([&] { return m_Manager->IsAssetLoaded(m_Leg); })) << "the thread lives on";
}

TEST_F(EditorAssetManagerTest, ReloadDataSwapsInANewObjectAndTellsLoadedDependents)
{
	const Ref<TextAsset> arm = AssetManager::GetAsset<TextAsset>(m_Arm);
	const Ref<TextAsset> leg = AssetManager::GetAsset<TextAsset>(m_Leg);
	const AssetHandle unloaded = m_Manager->GetAssetHandleFromFilePath("Scripts/Broken.cs");
	m_Manager->RegisterDependency(m_Arm, m_Leg);
	m_Manager->RegisterDependency(m_Arm, unloaded);

	EditAsset("Scripts/Arm.cs", "arm v2", 10);
	EXPECT_TRUE(m_Manager->EnsureCurrent(m_Arm));
	EXPECT_FALSE(m_Manager->EnsureCurrent(m_Arm)) << "current now";
	EXPECT_NE(Loaded(m_Arm), arm);
	EXPECT_EQ(Loaded(m_Arm)->Text, "arm v2");
	EXPECT_EQ(arm->Text, "arm");
	EXPECT_EQ(m_ReloadedEvents, std::vector<AssetHandle>{ m_Arm }) << "ReloadData announces at once";
	EXPECT_EQ(leg->UpdatedDependencies, std::vector<AssetHandle>{ m_Arm });
	EXPECT_EQ(m_Serializer->Loads, 3) << "a dependent that is not loaded is not loaded for the news";

	EXPECT_FALSE(m_Manager->ReloadData(12345));
	EXPECT_THAT(LogText(), ::testing::HasSubstr("Trying to reload invalid asset"));
}

TEST_F(EditorAssetManagerTest, DependencyTablesMirrorEachOther)
{
	m_Manager->RegisterDependency(0, m_Leg);
	EXPECT_TRUE(m_Manager->GetDependencies(m_Leg).empty());
	EXPECT_EQ(m_Serializer->DependencyQueries, 0) << "known to depend on nothing";

	m_Manager->RegisterDependency(m_Arm, m_Leg);
	EXPECT_EQ(m_Manager->GetDependencies(m_Leg), std::unordered_set<AssetHandle>{ m_Arm });
	m_Manager->DeregisterDependencies(m_Leg);
	EXPECT_TRUE(m_Manager->GetDependencies(m_Leg).empty());
	EXPECT_EQ(m_Serializer->DependencyQueries, 1) << "forgotten dependencies are asked for again";

	// The arm lost its dependent too: reloading it tells nobody.
	const Ref<TextAsset> leg = AssetManager::GetAsset<TextAsset>(m_Leg);
	EXPECT_TRUE(m_Manager->ReloadData(m_Arm));
	EXPECT_TRUE(leg->UpdatedDependencies.empty());
}

TEST_F(EditorAssetManagerTest, MemoryAssetsComeFirstAndAreNeverMissing)
{
	Ref<TextAsset> memory = Ref<TextAsset>::Create("in memory");
	const AssetHandle handle = AssetManager::AddMemoryOnlyAsset(memory);
	EXPECT_EQ(AssetManager::GetAsset<TextAsset>(handle), memory);
	EXPECT_TRUE(m_Manager->GetAssetAsync(handle).IsReady);
	EXPECT_TRUE(m_Manager->IsMemoryAsset(handle));
	EXPECT_FALSE(m_Manager->IsPhysicalAsset(handle));
	EXPECT_FALSE(m_Manager->IsAssetMissing(handle));
	EXPECT_EQ(m_Manager->GetAssetType(handle), AssetType::ScriptFile);
	EXPECT_TRUE(m_Manager->GetAllAssetsWithType(AssetType::ScriptFile).contains(handle));
	EXPECT_TRUE(m_Manager->GetAllAssetsWithType(AssetType::ScriptFile).contains(m_Arm));

	std::filesystem::remove(m_AssetDirectory / "Scripts/Leg.cs");
	EXPECT_TRUE(m_Manager->IsAssetMissing(m_Leg));
	EXPECT_FALSE(m_Manager->IsAssetMissing(12345));

	m_Manager->UnloadAsset(handle);
	EXPECT_FALSE(m_Manager->IsAssetHandleValid(handle));
}

TEST_F(EditorAssetManagerTest, ShutdownWithLoadsPendingStopsCleanly)
{
	AssetManager::AddMemoryOnlyAsset(Ref<TextAsset>::Create("memory"));
	AssetManager::GetAsset<TextAsset>(m_Leg);
	m_Serializer->CloseGate();
	m_Manager->GetAssetAsync(m_Arm);
	m_Manager->GetAssetAsync(m_Manager->GetAssetHandleFromFilePath("Scripts/Broken.cs"));
	m_Manager->GetAssetAsync(m_Manager->GetAssetHandleFromFilePath("Scripts/Invalid.cs"));
	while (m_Serializer->LoadsWaiting == 0)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));

	std::thread opener([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		m_Serializer->OpenGate();
	});
	m_Manager->Shutdown();
	opener.join();

	EXPECT_EQ(m_Serializer->Loads, 2) << "the running load finishes; queued ones are never started";
	EXPECT_FALSE(m_Manager->HasPendingLoads()) << "its result was dropped";
	EXPECT_TRUE(m_Manager->GetLoadedAssets().empty());
	EXPECT_TRUE(m_Manager->GetMemoryAssets().empty());
	EXPECT_EQ(ReadRegistryFile().size(), 5u);
	EXPECT_THAT(LogText(), ::testing::HasSubstr("[AssetManager] Serializing asset registry with 5 entries"));
}

} // namespace Vorna
