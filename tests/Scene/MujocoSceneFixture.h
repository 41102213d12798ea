#pragma once

#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Project/Project.h"

#include "SceneTestSupport.h"
#include "Support/FakeAssetManager.h"

#include <spdlog/logger.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Vorna::TestSupport {

// A small arm on a floating base: a free joint (7 positions, 6 velocities), a shoulder hinge
// limited to [-1, 1] rad at qpos 7 / dof 6, and an unlimited elbow hinge at qpos 8 / dof 7. Both
// hinges turn about MuJoCo's +Y; each link is 0.3 m long along +X.
inline constexpr const char* ArmModel = R"(
<mujoco model="arm">
  <compiler angle="radian"/>
  <worldbody>
    <body name="base" pos="0 0 0.5">
      <freejoint name="root"/>
      <geom type="box" size="0.1 0.1 0.1"/>
      <body name="upper" pos="0 0 0.2">
        <joint name="shoulder" type="hinge" axis="0 1 0" limited="true" range="-1 1"/>
        <geom type="capsule" size="0.02" fromto="0 0 0 0.3 0 0"/>
        <body name="forearm" pos="0.3 0 0">
          <joint name="elbow" type="hinge" axis="0 1 0" limited="false"/>
          <geom type="capsule" size="0.02" fromto="0 0 0 0.3 0 0"/>
        </body>
      </body>
    </body>
  </worldbody>
</mujoco>
)";

// A scene with an active project whose asset manager serves the MuJoCo scene assets a test
// registers, written as MJCF files into a private folder that is also the project's folder.
class MujocoSceneFixture : public SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
		m_Folder = std::filesystem::temp_directory_path() / (std::string(test->test_suite_name()) + "." + test->name());
		std::filesystem::remove_all(m_Folder);
		std::filesystem::create_directories(m_Folder);
		m_Assets = Ref<FakeAssetManager>::Create();
		// Runtime scenes keep compiled models in the project's cache folder.
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Folder;
		Project::SetActiveState(project, m_Assets);
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		std::error_code error;
		std::filesystem::remove_all(m_Folder, error);
		SceneFixture::TearDown();
	}

	// Writes `xml` to "<name>.xml" and registers a MuJoCo scene asset for it.
	Ref<MujocoSceneAsset> AddMujocoAsset(const std::string& name, const std::string& xml = ArmModel)
	{
		const std::filesystem::path path = m_Folder / (name + ".xml");
		std::ofstream(path) << xml;
		auto asset = Ref<MujocoSceneAsset>::Create(path);
		asset->Handle = UUID();
		m_Assets->Known[asset->Handle] = asset;
		return asset;
	}

	// Everything the editor application logger wrote so far.
	static std::string ReadEditorAppLog()
	{
		Log::GetEditorAppLogger()->flush();
		return ReadTextFile(Log::GetLogsDirectory() / "APP.log");
	}

	std::filesystem::path m_Folder;
	Ref<FakeAssetManager> m_Assets;
};

} // namespace Vorna::TestSupport
