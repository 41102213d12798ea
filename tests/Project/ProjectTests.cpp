#include "Vorna/Project/Project.h"

#include <gtest/gtest.h>

namespace Vorna {

TEST(ProjectConfigTest, Defaults)
{
	const ProjectConfig config;
	const std::pair<std::filesystem::path, const char*> paths[] = {
		{ config.AssetDirectory, "Assets" },
		{ config.AssetRegistryPath, "Assets/AssetRegistry.vnr" },
		{ config.AudioCommandsRegistryPath, "Assets/AudioCommandsRegistry.vnr" },
		{ config.MeshPath, "Assets/Meshes" },
		{ config.MeshSourcePath, "Assets/Meshes/Source" },
		{ config.AnimationPath, "" },
		{ config.ScriptClientProjectPath, "Assets/Scripts/Client" },
		{ config.ScriptServerProjectPath, "Assets/Scripts/Server" },
		{ config.ScriptModulePath, "Assets/Scripts/Binaries" },
		{ config.StartScene, "Scenes/Main.vscene" },
		{ config.ProjectDirectory, "" },
	};
	for (const auto& [path, expected] : paths)
		EXPECT_EQ(path.generic_string(), expected);
	EXPECT_TRUE(config.AutomaticallyReloadAssembly);
	EXPECT_TRUE(config.AutoSave);
	EXPECT_EQ(config.AutoSaveInterval, 60);
	EXPECT_EQ(config.CurrentPhysicsAPI, PhysicsAPIType::Bullet);
	EXPECT_NE(uint64_t(config.StartSceneHandle), uint64_t(ProjectConfig().StartSceneHandle)) << "each config draws its own handle";
}

TEST(ProjectTest, ActiveProjectPaths)
{
	Ref<Project> project = Ref<Project>::Create();
	Project::SetActiveState(project, nullptr);
	EXPECT_EQ(Project::GetActiveAssetDirectory(), "Assets");
	EXPECT_EQ(Project::GetCacheDirectory(), "Cache");
	EXPECT_EQ(Project::GetScriptModuleFilePath(), "Assets/Scripts/Binaries/.dll");
	EXPECT_EQ(Project::GetServerScriptModuleFilePath(), "Assets/Scripts/Binaries/.Server.dll");

	project->GetConfig().ProjectDirectory = "/work/Robot";
	project->GetConfig().ScriptAssemblyName = "RobotGame";
	EXPECT_EQ(Project::GetProjectDirectory(), "/work/Robot");
	EXPECT_EQ(Project::GetActiveAssetDirectory(), "/work/Robot/Assets");
	EXPECT_EQ(Project::GetScriptModuleFilePath(), "/work/Robot/Assets/Scripts/Binaries/RobotGame.dll");
	EXPECT_EQ(Project::GetServerScriptModuleFilePath(), "/work/Robot/Assets/Scripts/Binaries/RobotGame.Server.dll");

	Project::SetActiveState(nullptr, nullptr);
	EXPECT_FALSE(Project::GetActive());
}

} // namespace Vorna
