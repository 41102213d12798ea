#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Physics/Mujoco/MujocoScenePack.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Scene/MujocoSceneFixture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Vorna {

namespace {

class MujocoSceneInstanceTest : public TestSupport::MujocoSceneFixture
{
protected:
	// A MuJoCo scene asset of one of the shared fixture files.
	Ref<MujocoSceneAsset> AddFixtureAsset(const char* name)
	{
		const std::string file = std::string(name) + ".xml";
		return AddMujocoAsset(name, TestSupport::ReadTextFile(TestSupport::MujocoFixturesDirectory() / file));
	}

	static void ExpectNoTotals(const MujocoSceneInstance::MemoryStats& stats)
	{
		EXPECT_EQ(stats.InstanceCount, 0u);
		EXPECT_EQ(stats.ArenaBytes, 0u);
		EXPECT_EQ(stats.PeakArenaBytes, 0u);
		EXPECT_EQ(stats.BufferBytes, 0u);
	}
};

} // namespace

TEST_F(MujocoSceneInstanceTest, MemoryTotalsCountEveryInstanceAndTheDataOfBuiltOnes)
{
	ExpectNoTotals(MujocoSceneInstance::GetTotalMemoryStats());

	Entity broken = GetScene().InstantiateMujocoScene(AddFixtureAsset("broken"));
	MujocoSceneInstance::MemoryStats stats = MujocoSceneInstance::GetTotalMemoryStats();
	EXPECT_EQ(stats.InstanceCount, 1u);
	EXPECT_EQ(stats.ArenaBytes, 0u);
	EXPECT_EQ(stats.BufferBytes, 0u);

	Entity sphere = GetScene().InstantiateMujocoScene(AddFixtureAsset("sphere"));
	const mjData* data = sphere.GetComponent<MujocoSceneComponent>().Instance->GetData();
	ASSERT_NE(data, nullptr);
	stats = MujocoSceneInstance::GetTotalMemoryStats();
	EXPECT_EQ(stats.InstanceCount, 2u);
	EXPECT_EQ(stats.ArenaBytes, data->narena);
	EXPECT_EQ(stats.PeakArenaBytes, data->maxuse_arena);
	EXPECT_EQ(stats.BufferBytes, data->nbuffer);
	EXPECT_GT(stats.ArenaBytes, 0u);

	GetScene().DestroyEntity(sphere);
	stats = MujocoSceneInstance::GetTotalMemoryStats();
	EXPECT_EQ(stats.InstanceCount, 1u);
	EXPECT_EQ(stats.ArenaBytes, 0u);

	GetScene().DestroyEntity(broken);
	ExpectNoTotals(MujocoSceneInstance::GetTotalMemoryStats());
}

// The compile job builds and drops instances while the statistics panel reads the totals: the
// sanitizers see every read of an instance's data against its release.
TEST_F(MujocoSceneInstanceTest, InstancesComeAndGoOnTwoThreadsWhileAThirdReadsTheTotals)
{
	const Ref<MujocoSceneAsset> sphere = AddFixtureAsset("sphere");
	const Ref<MujocoSceneAsset> broken = AddFixtureAsset("broken");
	constexpr int Builds = 25;

	std::atomic<int> buildersRunning = 2;
	auto builder = [&](Entity root) {
		MujocoCompileProgress progress;
		progress.PreloadedAssets = { { sphere->Handle, sphere }, { broken->Handle, broken } };
		for (int build = 0; build < Builds; ++build)
		{
			const UUID asset = build % 3 == 2 ? broken->Handle : sphere->Handle;
			Ref<MujocoSceneInstance> instance = Ref<MujocoSceneInstance>::Create(asset, root, &progress);
		}
		--buildersRunning;
	};

	std::vector<Ref<Scene>> scenes = { Ref<Scene>::Create("A"), Ref<Scene>::Create("B") };
	std::thread first(builder, scenes[0]->CreateEntity("root"));
	std::thread second(builder, scenes[1]->CreateEntity("root"));

	uint32_t mostSeen = 0;
	int reads = 0;
	while (buildersRunning > 0 || reads == 0)
	{
		const MujocoSceneInstance::MemoryStats stats = MujocoSceneInstance::GetTotalMemoryStats();
		mostSeen = std::max(mostSeen, stats.InstanceCount);
		EXPECT_LE(stats.PeakArenaBytes, stats.ArenaBytes);
		++reads;
	}
	first.join();
	second.join();

	EXPECT_LE(mostSeen, 2u) << "each builder holds one instance at a time";
	ExpectNoTotals(MujocoSceneInstance::GetTotalMemoryStats());
}

// An asset from an asset pack has no files on disk: the instance compiles it from the packed files.
TEST_F(MujocoSceneInstanceTest, PackedSceneCompilesWithoutItsFiles)
{
	const std::filesystem::path folder = m_Folder / "robot";
	ASSERT_TRUE(TestSupport::WriteMujocoFixtures(folder));
	std::optional<MujocoScenePack> pack = MujocoScenePack::Gather(folder / "quadruped.xml");
	ASSERT_TRUE(pack);
	std::filesystem::remove_all(folder);
	Ref<MujocoSceneAsset> asset = std::move(*pack).CreateAsset();
	asset->Handle = UUID();
	m_Assets->Known[asset->Handle] = asset;

	Entity root = GetScene().InstantiateMujocoScene(asset);

	const Ref<MujocoSceneInstance>& instance = root.GetComponent<MujocoSceneComponent>().Instance;
	ASSERT_TRUE(instance->IsCompiled());
	EXPECT_EQ(instance->GetModel()->nu, 12);
	EXPECT_EQ(instance->GetModel()->nmesh, 1);
}

TEST_F(MujocoSceneInstanceTest, ActuatorsReadAndWriteTheInstancesControls)
{
	const Ref<MujocoSceneAsset> arm = AddFixtureAsset("arm2");
	ASSERT_EQ(arm->GetActuatorCount(), 1u);
	const MujocoActuator& motor = *arm->GetActuator(0);
	const MujocoActuator beyond{ 5, -1, 1, "beyond" };

	// Without an instance there is nothing to read or switch.
	EXPECT_EQ(motor.GetValue(nullptr), 0.0);
	motor.SetValue(1.0, nullptr);
	EXPECT_TRUE(motor.UsesIK(nullptr));
	motor.SetIK(false, nullptr);

	Ref<MujocoSceneInstance> instance = GetScene().InstantiateMujocoScene(arm).GetComponent<MujocoSceneComponent>().Instance;
	ASSERT_TRUE(instance->IsCompiled());
	motor.SetValue(2.5, instance);
	EXPECT_EQ(instance->GetData()->ctrl[0], 2.5);
	EXPECT_EQ(motor.GetValue(instance), 2.5);
	beyond.SetValue(9.0, instance); // beyond the model's actuators: ignored
	EXPECT_EQ(beyond.GetValue(instance), 0.0);

	// The build gives every actuator a flag, cleared: each starts on IK.
	EXPECT_EQ(instance->GetManualActuatorFlags(), std::vector<uint8_t>{ 0 });
	EXPECT_TRUE(motor.UsesIK(instance));
	motor.SetIK(false, instance);
	EXPECT_FALSE(motor.UsesIK(instance));
	EXPECT_EQ(instance->GetManualActuatorFlags()[0], 1);
	motor.SetIK(true, instance);
	EXPECT_TRUE(motor.UsesIK(instance));
	beyond.SetIK(false, instance);
	EXPECT_TRUE(beyond.UsesIK(instance));
	EXPECT_EQ(instance->GetManualActuatorFlags().size(), 1u);
}

// The warnings are once per process, so each expectation runs in a fresh copy of the program.
TEST_F(MujocoSceneInstanceTest, RootRotationAndScaleAreReportedOnceAndOnlyTranslationOffsets)
{
	EXPECT_EXIT(
		{
			Ref<MujocoSceneInstance> instance = Ref<MujocoSceneInstance>::Create(UUID(), GetScene().CreateEntity("root"), nullptr);
			instance->SetSceneRootTransform(glm::scale(glm::mat4(1.0f), { 1.00005f, 1, 1 }));
			const bool quietWithinTolerance = ReadEditorAppLog().find("on MujocoScene root") == std::string::npos;

			const glm::mat4 quarterTurn = glm::rotate(glm::translate(glm::mat4(1.0f), { 1, 2, 3 }), glm::radians(90.0f), { 0, 1, 0 });
			instance->SetSceneRootTransform(quarterTurn);
			instance->SetSceneRootTransform(quarterTurn);
			const bool rotatedOffset = glm::distance(instance->GetSimulationOffset(), { 1, 2, 3 }) < 1e-6f;

			const glm::mat4 doubled = glm::scale(glm::translate(glm::mat4(1.0f), { 4, 5, 6 }), { 2, 2, 2 });
			instance->SetSceneRootTransform(doubled);
			instance->SetSceneRootTransform(doubled);
			const bool scaledOffset = glm::distance(instance->GetSimulationOffset(), { 4, 5, 6 }) < 1e-6f;

			const std::string log = ReadEditorAppLog();
			const bool once = CountOccurrences(log, "Rotation on MujocoScene root is not supported; only translation will offset the simulation.") == 1 &&
			                  CountOccurrences(log, "Scale on MujocoScene root is not propagated to MuJoCo; only translation will offset the simulation.") == 1;
			const bool translated = rotatedOffset && scaledOffset;
			std::exit(quietWithinTolerance && once && translated ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "");
}

} // namespace Vorna
