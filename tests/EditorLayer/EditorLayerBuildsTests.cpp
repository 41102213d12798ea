// The runtime builds through the editor layer, with a stand-in asset-pack builder: which packs a
// domain builds, one build at a time, the per-frame report, Build All's end, and a layer destroyed
// while a build runs.

#include "EditorLayerProjectFixture.h"

#include "Vorna/Project/Project.h"
#include "Vorna/Serialization/AssetPack.h"

#include <gmock/gmock.h>

#include <mutex>
#include <stdexcept>
#include <vector>

namespace Vorna {

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The builder the layer runs on its thread: records the domains asked for, can be held back until
// released, and can throw.
struct FakePackBuilder
{
	std::mutex Mutex;
	std::vector<EntityDomain> Domains;
	std::promise<void> Release;
	std::shared_future<void> Released = Release.get_future().share();
	bool Hold = false;
	bool Throw = false;

	std::function<Ref<AssetPack>(std::atomic<float>&, EntityDomain)> Function()
	{
		return [this](std::atomic<float>& progress, EntityDomain domain) {
			{
				std::lock_guard lock(Mutex);
				Domains.push_back(domain);
			}
			progress.store(0.5f, std::memory_order_release);
			if (Hold)
				Released.wait();
			if (Throw)
				throw std::runtime_error("disk full");
			return Ref<AssetPack>();
		};
	}
	std::vector<EntityDomain> Built()
	{
		std::lock_guard lock(Mutex);
		return Domains;
	}
};

} // namespace

class EditorLayerBuildsTest : public TestSupport::EditorLayerProjectTest
{
protected:
	EditorLayer& PushLayerWithBuilder(bool openSmall = true)
	{
		auto* layer = new EditorLayer(m_Preferences, { .Headless = true, .ResourcesFolder = TestSupport::ResourcesSourceDirectory(), .BuildAssetPack = m_Builder.Function() });
		m_Application->PushLayer(layer);
		if (openSmall)
		{
			EXPECT_TRUE(layer->OpenProject(SmallProject(), false));
		}
		return *layer;
	}

	// Frames until the asset-pack build has been reported.
	static void FinishBuild(EditorLayer& layer)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while (layer.IsAssetPackBuildRunning() && std::chrono::steady_clock::now() < deadline)
		{
			layer.OnUpdate(0.016f);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		ASSERT_FALSE(layer.IsAssetPackBuildRunning());
	}

	FakePackBuilder m_Builder;
};

TEST_F(EditorLayerBuildsTest, EachDomainBuildsItsPacks)
{
	EditorLayer& layer = PushLayerWithBuilder();
	const std::pair<EntityDomain, std::vector<EntityDomain>> cases[] = {
		{ EntityDomain::Client, { EntityDomain::Client } },
		{ EntityDomain::Server, { EntityDomain::Server } },
		{ EntityDomain::Both, { EntityDomain::Client, EntityDomain::Server } },
	};
	size_t before = 0;
	for (const auto& [domain, expected] : cases)
	{
		layer.BuildAssetPack(domain);
		FinishBuild(layer);
		const std::vector<EntityDomain> built = m_Builder.Built();
		EXPECT_EQ(std::vector<EntityDomain>(built.begin() + long(before), built.end()), expected) << int(domain);
		before = built.size();
	}
	EXPECT_EQ(layer.GetAssetPackBuildStatus(), "Successfully built Asset Pack (" + (m_Root / "Small" / "Assets" / "AssetPack.vap").string() + ")");
	EXPECT_EQ(layer.GetBuildProgressText(), "") << "the progress line is cleared";
}

TEST_F(EditorLayerBuildsTest, ABuildWhileOneRunsStartsNothingAndRefreshesTheProgress)
{
	m_Builder.Hold = true;
	EditorLayer& layer = PushLayerWithBuilder();
	layer.BuildAssetPack(EntityDomain::Client);
	EXPECT_EQ(layer.GetBuildProgressText(), "Building Asset Pack");
	while (m_Builder.Built().empty())
		std::this_thread::yield();

	layer.BuildAssetPack(EntityDomain::Server);
	EXPECT_EQ(layer.GetBuildProgressFraction(), 0.5f);
	layer.OnUpdate(0.016f);
	EXPECT_EQ(layer.GetBuildProgressText(), "Building Asset Pack");
	EXPECT_TRUE(layer.IsAssetPackBuildRunning());

	m_Builder.Release.set_value();
	FinishBuild(layer);
	EXPECT_EQ(m_Builder.Built(), std::vector<EntityDomain> { EntityDomain::Client });
}

TEST_F(EditorLayerBuildsTest, BuildAllReportsEveryBuildAndFailsWhenOneFails)
{
	m_Builder.Throw = true;
	EditorLayer& layer = PushLayerWithBuilder();
	layer.BuildAll();
	FinishBuild(layer);

	const std::string log = Log();
	size_t at = 0;
	for (const char* line : { "Saving scene...", "Build All started...", "Building Project Data...", "Building Shader Pack...",
			 "Failed to build Shader Pack.", "Failed to build Sound Bank.", "Building Asset Pack...", "disk full", "Failed to build Asset Pack.",
			 "Build All failed." })
	{
		const size_t found = log.find(line, at);
		ASSERT_NE(found, std::string::npos) << line << " in order in\n" << log;
		at = found;
	}
	EXPECT_THAT(log, Not(HasSubstr("Build All complete.")));
	EXPECT_THAT(log, Not(HasSubstr("Successfully built Shader Pack")));
}

TEST_F(EditorLayerBuildsTest, WithoutAProjectFolderNothingIsBuilt)
{
	EditorLayer& layer = PushLayerWithBuilder(false);
	layer.BuildAll();
	layer.BuildAssetPack(EntityDomain::Both);
	EXPECT_FALSE(layer.IsAssetPackBuildRunning());
	EXPECT_TRUE(m_Builder.Built().empty());
	EXPECT_THAT(Log(), HasSubstr("No project is open; nothing was built."));
	EXPECT_THAT(Log(), Not(HasSubstr("Build All started...")));
	EXPECT_FALSE(std::filesystem::exists("Project.vdat"));
}

TEST_F(EditorLayerBuildsTest, DestroyingTheLayerWaitsForARunningBuild)
{
	m_Builder.Hold = true;
	EditorLayer& layer = PushLayerWithBuilder();
	layer.BuildAssetPack(EntityDomain::Both);
	std::thread releaser([this] {
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
		m_Builder.Release.set_value();
	});
	// Ending with a joinable thread would terminate the process.
	m_Application.reset();
	releaser.join();
	EXPECT_EQ(m_Builder.Built().size(), 2u);
}

} // namespace Vorna
