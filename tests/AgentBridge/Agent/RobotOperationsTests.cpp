#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/FakeContentVault.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Editor/SelectionManager.h"

#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// Four robot packs (two installed) and an environment pack whose name a robot query also fits.
class RobotOperationsTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		MainThreadDispatcher::ProcessPendingOperations();
		m_Vault = Ref<TestSupport::FakeContentVault>::Create();
		m_Vault->SetCatalogue({
			{ "Franka Panda", "7-DoF arm", EPackCategory::Robots, true },
			{ "Warehouse Panda", "A warehouse", EPackCategory::Environments, true },
			{ "UR5e", "Small arm", EPackCategory::Robots, false },
			{ "UR10e", "Large arm", EPackCategory::Robots, false },
			{ "G1 Humanoid", "Humanoid", EPackCategory::Robots, true },
			{ "UR5e Mobile", "Arm on a base", EPackCategory::Robots, true },
		});
		m_Agent.SetActiveScene(m_Scene);
		m_Agent.SetContentVault(m_Vault);
	}

	void TearDown() override
	{
		SelectionManager::DeselectAll();
		SceneFixture::TearDown();
	}

	std::string Call(const std::string& tool, const std::string& arguments) { return ToolRegistry::Get().Execute(m_Agent, tool, arguments); }

	Ref<TestSupport::FakeContentVault> m_Vault;
	VornaAgentInterface m_Agent;
};

TEST_F(RobotOperationsTest, ListingShowsRobotPacksOnlyWithTheirInstallState)
{
	EXPECT_EQ(Call("list_available_robots", "{}"),
		"Franka Panda  [INSTALLED]  -- 7-DoF arm\nUR5e  [REMOTE]  -- Small arm\nUR10e  [REMOTE]  -- Large arm\nG1 Humanoid  [INSTALLED]  -- "
		"Humanoid\nUR5e Mobile  [INSTALLED]  -- Arm on a base\n\n5 packs. spawn_robot auto-downloads REMOTE packs.");
	m_Vault->SetCatalogue({ { "UR5e", "Small arm", EPackCategory::Robots, true }, { "Shelf", "", EPackCategory::Environments, false } });
	EXPECT_EQ(Call("list_available_robots", R"({"installedOnly":true})"), "UR5e  [INSTALLED]  -- Small arm\n\n1 pack. spawn_robot auto-downloads REMOTE packs.");
	m_Vault->SetCatalogue({ { "UR5e", "Small arm", EPackCategory::Robots, false } });
	EXPECT_EQ(Call("list_available_robots", R"({"installedOnly":true})"), "No robot packs installed.");
	EXPECT_EQ(Call("list_available_robots", R"({"installedOnly":1})"), "UR5e  [REMOTE]  -- Small arm\n\n1 pack. spawn_robot auto-downloads REMOTE packs.");
	m_Vault->SetCatalogue({});
	EXPECT_EQ(Call("list_available_robots", "{}"), "No robot packs available (vault may still be loading).");

	m_Agent.SetContentVault(nullptr);
	EXPECT_EQ(Call("list_available_robots", "{}"), "ERROR: content vault not initialised");
}

TEST_F(RobotOperationsTest, NamesResolveExactlyThenByTheOnePackThatContainsThem)
{
	struct Case
	{
		const char* Name;
		const char* Reply;
	};
	const Case cases[] = {
		{ "franka panda", "Spawned Franka Panda (entity " },  // letter case only: exact
		{ "FrankaPanda", "Spawned Franka Panda (entity " },   // blanks ignored for the inexact match
		{ "Panda", "Spawned Franka Panda (entity " },         // the environment pack never matches
		{ "ur5E", "Spawned UR5e (entity " },                  // exact, though "UR5e Mobile" contains it
		{ "ur", "ERROR: ambiguous robot pack \"ur\". Matches: UR5e, UR10e, UR5e Mobile. Pass a more specific name." },
		{ "Spot", "ERROR: unknown robot pack \"Spot\". Available: Franka Panda, UR5e, UR10e, G1 Humanoid, UR5e Mobile. Pass exact name." },
		{ "", "ERROR: ambiguous robot pack \"\". Matches: Franka Panda, UR5e, UR10e, G1 Humanoid, UR5e Mobile. Pass a more specific name." },
	};
	for (const Case& test : cases)
		EXPECT_THAT(Call("spawn_robot", std::string(R"({"name":")") + test.Name + R"("})"), StartsWith(test.Reply)) << test.Name;
	EXPECT_EQ(m_Vault->Installs, 1) << "only the missing UR5e is installed";

	m_Vault->SetCatalogue({ { "G1 Humanoid", "", EPackCategory::Robots, true } });
	EXPECT_THAT(Call("spawn_robot", R"({"name":""})"), StartsWith("Spawned G1 Humanoid (entity "));
}

TEST_F(RobotOperationsTest, SpawnOffsetsTheAuthoredPoseAndSelectsTheRoot)
{
	const std::string reply = Call("spawn_robot", R"({"name":"Franka Panda","y":0.5})");
	Entity root = GetScene().TryGetEntityWithTag("Franka Panda Root");
	ASSERT_TRUE(root);
	EXPECT_EQ(reply, "Spawned Franka Panda (entity " + std::to_string(static_cast<uint64_t>(root.GetUUID())) +
						 ", 3 inserted entities). Selected in hierarchy. Use focus_camera_on_entity to view it.");
	EXPECT_EQ(root.GetComponent<TransformComponent>().Translation, glm::vec3(1.0f, 0.5f, 2.0f));
	EXPECT_THAT(SelectionManager::GetSelections(GetScene().GetUUID()), ElementsAre(root.GetUUID()));

	Call("spawn_robot", R"({"name":"G1 Humanoid"})");
	EXPECT_EQ(GetScene().TryGetEntityWithTag("G1 Humanoid Root").GetComponent<TransformComponent>().Translation, glm::vec3(1.0f, 0.0f, 2.0f));
	EXPECT_EQ(SelectionManager::GetSelectionCount(GetScene().GetUUID()), 1u);
}

TEST_F(RobotOperationsTest, InstallAndBuildFailuresLeaveTheSceneAlone)
{
	const std::string longOutput = std::string(590, 'a') + std::string(20, 'b');
	struct Case
	{
		const char* Label;
		std::string InstallError;
		std::optional<std::pair<bool, std::string>> Build;
		bool Vanishes;
		std::string Reply;
	};
	const Case cases[] = {
		{ "install", "network down", std::nullopt, false, "ERROR: install failed: network down" },
		{ "long build", "", std::pair{ false, longOutput }, false,
			"ERROR: pack installed but C# build failed:\n" + longOutput.substr(0, 600) + "\n..." },
		{ "short build", "", std::pair{ false, std::string("CS1002") }, false, "ERROR: pack installed but C# build failed:\nCS1002" },
		{ "vanished", "", std::nullopt, true, "ERROR: pack vanished post-install" },
	};
	for (const Case& test : cases)
	{
		m_Vault->InstallError = test.InstallError;
		m_Vault->Build = test.Build;
		m_Vault->PackVanishes = test.Vanishes;
		m_Vault->SetCatalogue({ { "UR5e", "", EPackCategory::Robots, false } });
		EXPECT_EQ(Call("spawn_robot", R"({"name":"UR5e"})"), test.Reply) << test.Label;
		EXPECT_FALSE(GetScene().TryGetEntityWithTag("UR5e Root")) << test.Label;
	}
	// The lock was released on every path: a further install gets it at once.
	m_Vault->InstallError.clear();
	m_Vault->Build.reset();
	m_Vault->PackVanishes = false;
	m_Vault->SetCatalogue({ { "UR5e", "", EPackCategory::Robots, false } });
	EXPECT_THAT(Call("spawn_robot", R"({"name":"UR5e"})"), StartsWith("Spawned UR5e"));
}

TEST_F(RobotOperationsTest, MissingSceneOrVaultIsReportedBeforeAnyWork)
{
	m_Agent.SetActiveScene(nullptr);
	EXPECT_EQ(Call("spawn_robot", R"({"name":"UR5e"})"), "ERROR: no active scene");
	m_Agent.SetActiveScene(m_Scene);
	m_Agent.SetContentVault(nullptr);
	EXPECT_EQ(Call("spawn_robot", R"({"name":"UR5e"})"), "ERROR: content vault not initialised");
	EXPECT_EQ(m_Vault->Installs, 0);
}

} // namespace
} // namespace Vorna
