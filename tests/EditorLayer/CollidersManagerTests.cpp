#include "EditorLayer/CollidersManager.h"

#include "EditorLayer/EditorLayer.h"
#include "Vorna/ContentVault/ContentVaultSystem.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Project/Project.h"

#include "Support/FakeAssetManager.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace Vorna {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class CollidersManagerTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Root;
		Project::SetActiveState(project, Ref<TestSupport::FakeAssetManager>::Create());
		std::filesystem::create_directories(m_Root / "Assets");
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	void Write(const std::filesystem::path& relativePath, const std::string& text)
	{
		std::filesystem::create_directories((m_Root / relativePath).parent_path());
		std::ofstream(m_Root / relativePath, std::ios::binary) << text;
	}

	// Runs one silent clean-up to its end and returns what it logged.
	std::string RunCleanup()
	{
		const size_t start = TestSupport::ReadLogFile("APP.log").size();
		CollidersManager::StartRemoveStaleCollidersCleanupAsync();
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (CollidersManager::IsCleanupInFlight() && std::chrono::steady_clock::now() < deadline)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		EXPECT_FALSE(CollidersManager::IsCleanupInFlight());
		Log::GetEditorAppLogger()->flush();
		return TestSupport::ReadLogFile("APP.log").substr(start);
	}
};

} // namespace

TEST_F(CollidersManagerTest, SilentCleanupLogsItsOutcomeAndSparesWhatAnUnreadableSceneMayUse)
{
	const std::string clean = RunCleanup();
	EXPECT_THAT(clean, HasSubstr("Colliders: stale-collider cleanup found nothing to remove."));
	EXPECT_THAT(clean, Not(HasSubstr("removed")));

	Write("Cache/Colliders/Jolt/Mesh-42-Simple.vmc", "cooked!");
	Write("Assets/Scenes/Broken.vscene", "Entities: [ { ColliderHandle: 42 ");
	const std::string spared = RunCleanup();
	EXPECT_THAT(spared, HasSubstr("Colliders: stale-collider cleanup deleted nothing: 1 scene/prefab file(s) could not be parsed"));
	EXPECT_TRUE(std::filesystem::exists(m_Root / "Cache/Colliders/Jolt/Mesh-42-Simple.vmc"));

	std::filesystem::remove(m_Root / "Assets/Scenes/Broken.vscene");
	const std::string removed = RunCleanup();
	EXPECT_THAT(removed, HasSubstr("Colliders: removed stale collider cache files. Deleted=1 Failed=0 Freed=7.00 bytes"));
	EXPECT_FALSE(std::filesystem::exists(m_Root / "Cache/Colliders/Jolt/Mesh-42-Simple.vmc"));
}

// The content vault finalising a successful pack removal starts the silent clean-up through the
// hook the editor layer gave it; other results leave the cache alone.
TEST_F(CollidersManagerTest, AFinalisedPackRemovalStartsTheSilentCleanup)
{
	struct Case
	{
		const char* Name;
		bool Success;
		bool CollidersChanged;
		bool Removed;
	};
	const Case cases[] = {
		{ "an install", true, false, false },
		{ "a failed removal", false, true, false },
		{ "a removal", true, true, true },
	};
	EditorLayer layer(Ref<UserPreferences>::Create());
	Ref<ContentVaultSystem> vault = Ref<ContentVaultSystem>::Create();
	layer.SetContentVaultSystem(vault);
	Write("Cache/Colliders/Jolt/Mesh-42-Simple.vmc", "cooked!");
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		PackResolver::Result result;
		result.Success = c.Success;
		result.CollidersChanged = c.CollidersChanged;
		vault->FinaliseInstallResult(result, {});
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (CollidersManager::IsCleanupInFlight() && std::chrono::steady_clock::now() < deadline)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		EXPECT_EQ(std::filesystem::exists(m_Root / "Cache/Colliders/Jolt/Mesh-42-Simple.vmc"), !c.Removed);
	}
}

} // namespace Vorna
