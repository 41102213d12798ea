#include "Vorna/Editor/EditorCamera.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/DebugRenderer.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/Renderer2D.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/Scene.h"

#include "Gpu/ImmediateRendererTest.h"
#include "Gpu/LitCubesScene.h"
#include "SceneRendererHarness/LitCubesScene.h"
#include "Support/FakeAssetManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Vorna {

namespace {

// Scenes drawn through their render paths into a real scene renderer on lavapipe.
class SceneRenderPathGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	void SetUp() override
	{
		// The lit passes need the renderer's full tables (BRDF, LTC); without them it draws nothing.
		m_FullRendererDefaults = true;
		ImmediateRendererTest::SetUp();
		Platform::Init();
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

// "lit cubes" built as a scene of components and drawn through the play path gives the frame the
// renderer's own fixture gets by submitting the same meshes, materials and light records directly.
TEST_F(SceneRenderPathGpuTest, LitCubesThroughThePlayPathMatchTheDirectSubmission)
{
	constexpr uint32_t Size = 128;
	const LitCubesScene direct;
	const Ref<SceneRenderer> directRenderer = LitCubesScene::MakeCheckRenderer(direct.GetScene(), Size, true);
	direct.Render(*directRenderer, Size, Size);
	Finish();
	const std::vector<glm::vec4> expected = ReadFinalImage(*directRenderer);

	Ref<Scene> scene = TestSupport::LitCubesScene::Build(Size, Size);
	const Ref<SceneRenderer> sceneRenderer = LitCubesScene::MakeCheckRenderer(scene, Size, true);
	scene->OnRenderRuntime(sceneRenderer);
	sceneRenderer->FlushDrawList();
	Finish();
	const std::vector<glm::vec4> actual = ReadFinalImage(*sceneRenderer);

	ASSERT_EQ(actual.size(), expected.size());
	float largest = 0.0f;
	size_t lit = 0;
	for (size_t i = 0; i < actual.size(); ++i)
	{
		for (int c = 0; c < 3; ++c)
			largest = std::max(largest, std::abs(actual[i][c] - expected[i][c]));
		lit += expected[i].r + expected[i].g + expected[i].b > 0.0f ? 1 : 0;
	}
	EXPECT_GT(lit, actual.size() / 4) << "the direct frame is mostly black: nothing to compare";
	EXPECT_LE(largest, 1e-3f);
	scene = nullptr;
}

// The edit path's 2D batches on a renderer that flushes at EndScene: world and screen-space
// sprites and a queued debug line reach the two 2D renderers aimed at the composite framebuffer,
// validation-clean, and the debug line's width is gone by the next frame.
TEST_F(SceneRenderPathGpuTest, TheEditPathDrawsBothTwoDimensionalBatchesOverTheFrame)
{
	constexpr uint32_t Size = 64;
	Ref<Scene> scene = TestSupport::LitCubesScene::Build(Size, Size);
	scene->CreateEntity("Marker").AddComponent<SpriteRendererComponent>().Color = { 1.0f, 1.0f, 0.0f, 1.0f };
	Entity hud = scene->CreateEntity("Hud");
	hud.AddComponent<SpriteRendererComponent>().ScreenSpace = true;
	hud.GetComponent<TransformComponent>().Translation = { 16.0f, 16.0f, 0.0f };
	hud.GetComponent<TransformComponent>().Scale = { 8.0f, 8.0f, 1.0f };
	SceneRendererSpecification specification;
	specification.InitialWidth = Size;
	specification.InitialHeight = Size;
	const Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create(scene, specification);
	const float lineWidth = renderer->GetRenderer2D()->GetLineWidth();
	renderer->GetDebugRenderer()->SetLineWidth(lineWidth + 3.0f);
	renderer->GetDebugRenderer()->DrawLine({ 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f });

	const EditorCamera camera(45.0f, float(Size), float(Size), 0.1f, 100.0f);
	scene->OnRenderEditor(renderer, camera);
	Finish();

	EXPECT_FALSE(renderer->GetRenderer2D()->GetLastDraws().empty());
	EXPECT_FALSE(renderer->GetScreenSpaceRenderer2D()->GetLastDraws().empty());
	EXPECT_TRUE(renderer->GetDebugRenderer()->GetQueue().empty());
	EXPECT_EQ(renderer->GetRenderer2D()->GetLineWidth(), lineWidth);
	scene = nullptr;
}

} // namespace Vorna
