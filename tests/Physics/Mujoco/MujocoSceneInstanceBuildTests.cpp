#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "MujocoBuildFixture.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>

namespace Vorna {

namespace {

using PerformanceMode = SceneSettings::MujocoBindSettings::MujocoPerformanceMode;

// A Piper-like arm: actuators "joint1" (weak), "joint2" (already stiff) and "gripper"; finger
// joints "joint7" and "joint8" tied by a joint equality; finger bodies "link7" and "link8", the
// latter with a visual geom that touches nothing.
constexpr const char* PiperModel = R"(
<mujoco model="piper">
  <compiler angle="radian"/>
  <option timestep="0.005"/>
  <worldbody>
    <body name="link1" pos="0 0 0.1">
      <joint name="joint1" axis="0 0 1"/>
      <geom type="capsule" size="0.02 0.05"/>
      <body name="link2" pos="0 0 0.1">
        <joint name="joint2" axis="0 1 0"/>
        <geom type="capsule" size="0.02 0.05"/>
        <body name="link7" pos="0 0.02 0.1">
          <joint name="joint7" type="slide" axis="0 1 0" range="0 0.04"/>
          <geom name="finger7" type="box" size="0.01 0.01 0.02"/>
        </body>
        <body name="link8" pos="0 -0.02 0.1">
          <joint name="joint8" type="slide" axis="0 -1 0" range="0 0.04"/>
          <geom name="finger8" type="box" size="0.01 0.01 0.02"/>
          <geom name="finger8_visual" type="box" size="0.01 0.01 0.02" contype="0" conaffinity="0"/>
        </body>
      </body>
    </body>
  </worldbody>
  <equality>
    <joint joint1="joint7" joint2="joint8"/>
  </equality>
  <actuator>
    <position name="joint1" joint="joint1" kp="100"/>
    <position name="joint2" joint="joint2" kp="900"/>
    <position name="gripper" joint="joint7" kp="50" forcelimited="true" forcerange="-5 5"/>
  </actuator>
</mujoco>
)";

// A table fixed to the world and a free ball whose keyframe stands it at 1 m.
constexpr const char* TableModel = R"(
<mujoco model="table">
  <worldbody>
    <body name="table" pos="0 0 0.5">
      <geom type="box" size="0.5 0.5 0.05"/>
    </body>
    <body name="ball" pos="0 0 1">
      <freejoint/>
      <geom type="sphere" size="0.1"/>
    </body>
  </worldbody>
  <keyframe>
    <key qpos="0 0 1 1 0 0 0"/>
  </keyframe>
</mujoco>
)";

class MujocoSceneInstanceBuildTest : public TestSupport::MujocoBuildFixture
{
protected:
	// What the logs gained since the last call.
	std::string NewAppLog() { return Since(ReadEditorAppLog(), m_AppLogRead); }
	std::string NewCoreLog() { return Since(ReadCoreLog(), m_CoreLogRead); }

	static std::string Since(const std::string& log, size_t& read)
	{
		std::string added = log.substr(std::min(read, log.size()));
		read = log.size();
		return added;
	}

	static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

	size_t m_AppLogRead = 0;
	size_t m_CoreLogRead = 0;
};

} // namespace

TEST_F(MujocoSceneInstanceBuildTest, TimestepFollowsTheMujocoRunnerOrKeepsTheModelsOwn)
{
	const Ref<MujocoSceneAsset> asset = AddMujocoAsset("piper", PiperModel);
	struct Case
	{
		const char* Name;
		PerformanceMode Mode;
		uint32_t Substeps;
		uint8_t Runner;
		double Timestep;
		const char* Log;
	};
	const std::vector<Case> cases = {
		{ "50 Hz, phase separated", PerformanceMode::Quality_PhaseSeparated, 10, 0, 0.02, "Set model timestep to 0.02" },
		{ "50 Hz, whole steps", PerformanceMode::Balance_TrueSteps, 0, 0, 0.02, "Set model timestep to 0.02" },
		{ "50 Hz, 10 substeps", PerformanceMode::Performance_Substeps, 10, 0, 0.002, "Set model timestep to 0.002" },
		{ "no substeps", PerformanceMode::Performance_Substeps, 0, 0, 0.005, "keeping the model's timestep 0.005" },
		{ "no runner", PerformanceMode::Quality_PhaseSeparated, 1, TimeManager::InvalidRunnerID, 0.005, "keeping the model's timestep 0.005" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		SceneSettings::MujocoBindSettings& mujoco = GetScene().GetSettings().MujocoSettings;
		mujoco.Mode = c.Mode;
		mujoco.Substeps = c.Substeps;
		mujoco.Registration.RunnerID = c.Runner;
		NewAppLog();
		const Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), asset));
		ASSERT_TRUE(instance->IsCompiled());
		EXPECT_DOUBLE_EQ(instance->GetModel()->opt.timestep, c.Timestep);
		EXPECT_TRUE(Contains(NewAppLog(), c.Log));
	}
}

// MuJoCo's own arena estimate runs out in contact-rich scenes: every compiled model gains 64 MB,
// also when a rebuild recompiles it in place.
TEST_F(MujocoSceneInstanceBuildTest, ArenaGrowsByItsMarginOnEveryCompile)
{
	const Ref<MujocoSceneAsset> asset = AddFixtureAsset("quadruped");
	std::array<char, 1024> error{};
	mjSpec* spec = mj_parseXML(asset->GetFilePath().string().c_str(), nullptr, error.data(), int(error.size()));
	ASSERT_NE(spec, nullptr) << error.data();
	mjModel* plain = mj_compile(spec, nullptr);
	ASSERT_NE(plain, nullptr);
	const uint64_t compiled = plain->narena;
	const std::string scaling = fmt::format("Scaling arena from {} to {} bytes (ngeom={}, nv={})", compiled, compiled + 64'000'000, plain->ngeom, plain->nv);
	mj_deleteModel(plain);
	mj_deleteSpec(spec);

	Entity root = AddRoot(GetScene(), asset);
	MujocoCompileProgress progress;
	NewCoreLog();
	const Ref<MujocoSceneInstance> instance = Build(root, &progress);
	ASSERT_TRUE(instance->IsCompiled());
	EXPECT_EQ(instance->GetModel()->narena, compiled + 64'000'000);
	EXPECT_EQ(instance->GetData()->narena, compiled + 64'000'000);
	const std::string firstBuild = NewCoreLog();
	EXPECT_TRUE(Contains(firstBuild, scaling));
	size_t at = 0;
	for (const char* stage : { "Parsing model", "Building physics model", "Compiling", "Instantiating visuals" })
	{
		at = firstBuild.find(fmt::format("Build stage of 'quadruped': {}", stage), at);
		EXPECT_NE(at, std::string::npos) << stage << ", in order";
	}
	EXPECT_EQ(progress.Stage, "Instantiating visuals");
	EXPECT_EQ(progress.EntityName, "quadruped");
	EXPECT_EQ(progress.CompletedInstances, 1);

	// A rebuild compiles again and neither reads nor writes the cache.
	const std::vector<std::string> files = CacheFiles();
	const uint64_t generation = instance->GetModelGeneration();
	instance->Rebuild(root, nullptr);
	ASSERT_TRUE(instance->IsCompiled());
	EXPECT_GT(instance->GetModelGeneration(), generation);
	EXPECT_EQ(instance->GetModel()->narena, compiled + 64'000'000);
	EXPECT_EQ(instance->GetData()->narena, compiled + 64'000'000);
	const std::string rebuild = NewCoreLog();
	EXPECT_TRUE(Contains(rebuild, scaling));
	EXPECT_FALSE(Contains(rebuild, "Loading cached model"));
	EXPECT_EQ(CacheFiles(), files);
}

TEST_F(MujocoSceneInstanceBuildTest, FailedRebuildsKeepThePreviousModel)
{
	struct Case
	{
		const char* Name;
		std::function<void(Scene& scene, const Ref<MujocoSceneAsset>& asset)> Break;
		const char* Log;
	};
	const std::vector<Case> cases = {
		{ "the MJCF no longer parses", [](Scene&, const Ref<MujocoSceneAsset>& asset) { std::ofstream(asset->GetFilePath()) << "<mujoco><worldbody>"; },
		  "MuJoCo XML Parse Error" },
		{ "the proxies do not compile", [](Scene& scene, const Ref<MujocoSceneAsset>&) {
			 MujocoEqualityComponent& tendon = AddEntity(scene, "tendon").AddComponent<MujocoEqualityComponent>();
			 tendon.Type = MujocoEqualityComponent::EqualityType::Tendon;
			 tendon.Tendon1Name = "no such tendon";
		 },
		  "MuJoCo Model Compile Error" },
		{ "the asset is gone", [&](Scene&, const Ref<MujocoSceneAsset>& asset) { m_Assets->Known.erase(asset->Handle); },
		  "Failed to rebuild MuJoCo scene instance: invalid MuJoCo scene handle" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const Ref<MujocoSceneAsset> asset = AddMujocoAsset(fmt::format("arm{}", &c - cases.data()));
		Ref<Scene> scene = Ref<Scene>::Create("Case");
		Entity root = AddRoot(*scene, asset);
		const Ref<MujocoSceneInstance> instance = Build(root);
		ASSERT_TRUE(instance->IsCompiled());
		const mjModel* model = instance->GetModel();
		const mjData* data = instance->GetData();
		const uint64_t generation = instance->GetModelGeneration();

		c.Break(*scene, asset);
		MujocoCompileProgress progress;
		NewAppLog();
		instance->Rebuild(root, &progress);
		EXPECT_EQ(instance->GetModel(), model);
		EXPECT_EQ(instance->GetData(), data);
		EXPECT_EQ(instance->GetModelGeneration(), generation);
		EXPECT_EQ(progress.CompletedInstances, 0);
		EXPECT_NE(progress.Stage, "Instantiating visuals");
		EXPECT_TRUE(Contains(NewAppLog(), c.Log));
	}
}

// Runtime models get elliptic cones and impratio 1; the Piper tweaks only on request. A model
// loaded from the cache gets the same as a compiled one, and the actuator snapshot holds them.
TEST_F(MujocoSceneInstanceBuildTest, RuntimeOverridesApplyAlikeToCompiledAndLoadedModels)
{
	const Ref<MujocoSceneAsset> asset = AddMujocoAsset("piper", PiperModel);
	const mjModel* authored = asset->GetModel();
	ASSERT_NE(authored, nullptr);
	const int gripper = mj_name2id(authored, mjOBJ_ACTUATOR, "gripper");
	const int joint1 = mj_name2id(authored, mjOBJ_ACTUATOR, "joint1");
	const int joint2 = mj_name2id(authored, mjOBJ_ACTUATOR, "joint2");
	const int finger7 = mj_name2id(authored, mjOBJ_GEOM, "finger7");
	const int visual = mj_name2id(authored, mjOBJ_GEOM, "finger8_visual");
	const int dof7 = authored->jnt_dofadr[mj_name2id(authored, mjOBJ_JOINT, "joint7")];

	Ref<Scene> edited = Ref<Scene>::Create("Edited", true);
	const mjModel* editedModel = Build(AddRoot(*edited, asset))->GetModel();
	ASSERT_NE(editedModel, nullptr);
	EXPECT_EQ(editedModel->opt.cone, mjCONE_PYRAMIDAL) << "edited scenes get no overrides";
	EXPECT_EQ(editedModel->opt.timestep, 0.005);

	const Ref<MujocoSceneInstance> plain = Build(AddRoot(GetScene(), asset));
	const mjModel* model = plain->GetModel();
	ASSERT_NE(model, nullptr);
	EXPECT_EQ(model->opt.cone, mjCONE_ELLIPTIC);
	EXPECT_EQ(model->opt.impratio, 1.0);
	EXPECT_EQ(model->actuator_gainprm[gripper * mjNGAIN], authored->actuator_gainprm[gripper * mjNGAIN]) << "no opt-in";
	EXPECT_EQ(model->dof_armature[dof7], authored->dof_armature[dof7]);

	// The cache holds models before the overrides: the opt-in changes no key.
	GetScene().GetSettings().MujocoSettings.PiperGripperOverrides = true;
	std::filesystem::remove_all(CacheFolder());
	for (const char* build : { "compiled", "loaded" })
	{
		SCOPED_TRACE(build);
		NewCoreLog();
		const Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), asset));
		EXPECT_EQ(Contains(NewCoreLog(), "Loading cached model"), std::string_view(build) == "loaded");
		const mjModel* m = instance->GetModel();
		ASSERT_NE(m, nullptr);
		EXPECT_EQ(m->opt.cone, mjCONE_ELLIPTIC);
		EXPECT_EQ(m->actuator_gainprm[gripper * mjNGAIN], 2500.0);
		EXPECT_EQ(m->actuator_biasprm[gripper * mjNBIAS + 1], -2500.0);
		EXPECT_EQ(m->actuator_biasprm[gripper * mjNBIAS + 2], -200.0);
		EXPECT_EQ(m->actuator_forcerange[gripper * 2], -50.0);
		EXPECT_EQ(m->actuator_forcerange[gripper * 2 + 1], 50.0);
		EXPECT_EQ(m->actuator_gainprm[joint1 * mjNGAIN], 1200.0);
		EXPECT_EQ(m->actuator_biasprm[joint1 * mjNBIAS + 1], -1200.0);
		EXPECT_EQ(m->actuator_gainprm[joint2 * mjNGAIN], 900.0) << "already stiff enough";
		EXPECT_EQ(m->dof_armature[dof7], 1.0);
		EXPECT_EQ(m->dof_damping[dof7], 5.0);
		EXPECT_EQ(m->eq_solref[0], double(0.002f));
		EXPECT_EQ(m->geom_friction[finger7 * 3], 1.5);
		EXPECT_EQ(m->geom_condim[finger7], 4);
		EXPECT_EQ(m->geom_condim[visual], authored->geom_condim[visual]) << "touches nothing";
		ASSERT_EQ(instance->GetAuthoredGainParams().size(), size_t(m->nu) * mjNGAIN);
		EXPECT_EQ(instance->GetAuthoredGainParams()[gripper * mjNGAIN], 2500.0) << "the snapshot follows the overrides";
		EXPECT_EQ(instance->GetAuthoredForceRanges()[gripper * 2 + 1], 50.0);
	}
}

// Robot bodies the scene file placed under the root: a fixed body moves, a free body's keyframe
// takes the pose. Positions are taken relative to the root.
TEST_F(MujocoSceneInstanceBuildTest, RootBodiesTakeTheirEntitiesPoses)
{
	const Ref<MujocoSceneAsset> asset = AddMujocoAsset("table", TableModel);
	Entity root = AddRoot(GetScene(), asset, { 1, 0, 0 });
	const glm::quat upright = asset->GetMujocoToEngineRotation(); // MuJoCo's unturned body, in the engine
	for (const auto& [name, translation] : { std::pair{ "table", glm::vec3(0, 2, 3) }, std::pair{ "ball", glm::vec3(0, 0.5f, 0) } })
	{
		Entity body = AddEntity(GetScene(), name, root, translation);
		body.AddComponent<MujocoBodyComponent>();
		body.GetComponent<TransformComponent>().SetRotation(upright);
	}

	const Ref<MujocoSceneInstance> instance = Build(root);
	const mjModel* model = instance->GetModel();
	ASSERT_NE(model, nullptr);
	const int table = mj_name2id(model, mjOBJ_BODY, "table");
	const std::array<double, 3> tablePosition = { 0, -3, 2 }; // engine (x, y, z) is MuJoCo (x, -z, y)
	const std::array<double, 7> ballPose = { 0, 0, 0.5, 1, 0, 0, 0 };
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_NEAR(model->body_pos[3 * table + i], tablePosition[i], 1e-6);
		EXPECT_NEAR(instance->GetData()->xpos[3 * table + i], tablePosition[i], 1e-6) << "the build ends with a forward pass";
	}
	EXPECT_NEAR(model->body_quat[4 * table], 1.0, 1e-6);
	for (int i = 0; i < 7; ++i)
		EXPECT_NEAR(model->key_qpos[i], ballPose[i], 1e-6) << "keyframe entry " << i;
}

} // namespace Vorna
