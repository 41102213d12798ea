#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/Scene.h"

#include "Gpu/ImmediateRendererTest.h"
#include "Gpu/LitCubesScene.h"
#include "Support/FakeAssetManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace Vorna {

namespace {

// Scenes drawn through their render paths into a real scene renderer on lavapipe.
class SceneRenderPathGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	void SetUp() override
	{
		ImmediateRendererTest::SetUp();
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
	}
	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		m_Assets = nullptr; // its memory-only meshes and materials hold GPU objects
		ImmediateRendererTest::TearDown();
	}

	Ref<TestSupport::FakeAssetManager> m_Assets;
};

} // namespace

// The play path over "lit cubes" on a ManualFlush renderer: the frame the scene hands over flushes
// under the validation gate, with the scene's light records and its four meshes.
TEST_F(SceneRenderPathGpuTest, LitCubesDrawnThroughThePlayPathFlushCleanly)
{
	constexpr uint32_t Size = 128;
	Ref<Scene> scene = TestSupport::LitCubesScene::Build(Size, Size);
	SceneRendererSpecification specification;
	specification.ManualFlush = true;
	specification.InitialWidth = Size;
	specification.InitialHeight = Size;
	const Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create(scene, specification);

	scene->OnRenderRuntime(renderer);
	const SceneRenderer::SceneInfo& frame = renderer->GetFrameInfo();
	EXPECT_FALSE(frame.SceneCamera.IsOrthographic);
	EXPECT_NEAR(frame.SceneCamera.FOV, glm::radians(TestSupport::LitCubesScene::VerticalFOV), 1e-6f);
	ASSERT_EQ(frame.FrameLights.PointLights.size(), 1u);
	EXPECT_EQ(frame.FrameLights.PointLights[0].Position, TestSupport::LitCubesScene::PointLightPosition);
	EXPECT_EQ(frame.FrameLights.PointLights[0].Radius, TestSupport::LitCubesScene::PointLightRadius);
	const glm::vec3 direction = frame.FrameLights.DirectionalLights[0].Direction;
	EXPECT_NEAR(glm::distance(direction, TestSupport::LitCubesScene::DirectionalLightDirection()), 0.0f, 1e-5f);
	EXPECT_FALSE(frame.FrameLights.DirectionalLights[0].CastShadows);
	EXPECT_EQ(renderer->GetStaticMeshDrawList().size(), 4u);

	renderer->FlushDrawList();
	Finish();
	EXPECT_TRUE(renderer->GetFinalPassImage());
	scene = nullptr;
}

} // namespace Vorna
