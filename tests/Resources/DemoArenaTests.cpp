// The sample project the editor starts with, read by the engine's own readers from a copy of the
// resource tree.

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Project/ProjectSerializer.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneLoadProgress.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "Support/HeadlessApplication.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vorna {

class DemoArenaTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_Application = std::make_unique<Application>(TestSupport::HeadlessApplicationSpecification());
		std::filesystem::copy(TestSupport::ResourcesSourceDirectory() / "SampleProjects" / "DemoArena", m_Root / "DemoArena", std::filesystem::copy_options::recursive);
		m_ProjectFile = m_Root / "DemoArena" / "DemoArena.vproj";
	}

	void TearDown() override
	{
		m_Application.reset();
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	std::unique_ptr<Application> m_Application;
	std::filesystem::path m_ProjectFile;
};

TEST_F(DemoArenaTest, ProjectAndStartSceneLoadWithTheirContent)
{
	std::string error;
	ASSERT_TRUE(ProjectSerializer::IsValidProjectFile(m_ProjectFile, &error)) << error;
	const Ref<Project> project = Ref<Project>::Create();
	ASSERT_TRUE(ProjectSerializer(project).Deserialize(m_ProjectFile));
	EXPECT_EQ(project->GetConfig().Name, "DemoArena");
	Project::SetActive(project);

	// The registry names the start scene, so the editor can find the scene's asset.
	const std::filesystem::path startScene = Project::GetActiveAssetDirectory() / project->GetConfig().StartScene;
	EXPECT_EQ(Project::GetEditorAssetManager()->GetAssetHandleFromFilePath(startScene), UUID(5270614932571943681ull));

	const Ref<Scene> scene = Ref<Scene>::Create("New Scene", true, true);
	SceneLoadProgress progress;
	ASSERT_TRUE(SceneSerializer(scene).Deserialize(startScene, &progress));
	EXPECT_EQ(scene->GetName(), "DemoArena");

	EXPECT_EQ(progress.EntitiesLoaded, 4u);
	const Entity crate = scene->TryGetEntityWithTag("Crate");
	const Entity floor = scene->TryGetEntityWithTag("Floor");
	const Entity camera = scene->TryGetEntityWithTag("Camera");
	const Entity sun = scene->TryGetEntityWithTag("Sun");
	ASSERT_TRUE(crate && floor && camera && sun);
	EXPECT_EQ(crate.GetComponent<RigidBodyComponent>().BodyType, EBodyType::Dynamic);
	EXPECT_FLOAT_EQ(crate.GetComponent<RigidBodyComponent>().Mass, 5.0f);
	EXPECT_EQ(floor.GetComponent<BoxColliderComponent>().HalfSize, glm::vec3(10.0f, 0.25f, 10.0f));
	EXPECT_TRUE(camera.GetComponent<CameraComponent>().Primary);
	EXPECT_TRUE(sun.HasComponent<DirectionalLightComponent>());
	Project::SetActive(nullptr);
}

} // namespace Vorna
