#include "Script/Scenes/ScriptSceneFixture.h"

#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/ComponentStableHash.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/CameraComponentCalls.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/SceneRendererCalls.h"
#include "Vorna/Script/ScriptGlue/TileRendererComponentCalls.h"

#include <gmock/gmock.h>
#include <glm/gtc/matrix_transform.hpp>

#include <numeric>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Scripts of the light, camera, sprite, tile, text and scene renderer families on a playing scene.
class RenderCallsSceneTest : public TestSupport::ScriptSceneTest
{
protected:
	void SetUp() override
	{
		ScriptSceneTest::SetUp();
		LoadScripts("RenderCallsScripts");
	}

	void TearDown() override
	{
		ScriptEngine::GetMutable().SetSceneRenderer(nullptr);
		ScriptSceneTest::TearDown();
	}

	std::vector<std::string> WarningsContaining(std::string_view text) const
	{
		std::vector<std::string> found;
		for (const TestSupport::ScriptLogLine& line : ScriptLog())
			if (line.Level == spdlog::level::warn && line.Text.find(text) != std::string::npos)
				found.push_back(line.Text);
		return found;
	}
};

TEST_F(RenderCallsSceneTest, AScriptSetsAndReadsEveryComponentField)
{
	Entity entity = CreateScriptedEntity("Fields", "Tests.ComponentFields");
	for (auto add : { +[](Entity& e) { e.AddComponent<SkyLightComponent>(); }, +[](Entity& e) { e.AddComponent<SpotLightComponent>(); },
			 +[](Entity& e) { e.AddComponent<DirectionalLightComponent>(); }, +[](Entity& e) { e.AddComponent<PointLightComponent>(); },
			 +[](Entity& e) { e.AddComponent<CameraComponent>(); }, +[](Entity& e) { e.AddComponent<SpriteRendererComponent>(); },
			 +[](Entity& e) { e.AddComponent<TileRendererComponent>(); }, +[](Entity& e) { e.AddComponent<TextComponent>(); } })
		add(entity);

	Play();
	ASSERT_TRUE(LogContains("ComponentFields done"));
	// The one error is the refused grid of 4 x (2^32 - 1) tiles.
	EXPECT_THAT(ScriptFailures(), ElementsAre(HasSubstr("TileRendererComponent_SetHeight")));
	EXPECT_THAT(WarningsContaining("provided 10 IDs but needed 12. Setting remainder to ID 0."), ::testing::SizeIs(1));
	EXPECT_THAT(WarningsContaining("provided 14 IDs but only needed 12"), ::testing::SizeIs(1));

	const SkyLightComponent& sky = entity.GetComponent<SkyLightComponent>();
	EXPECT_EQ(sky.Intensity, 3.5f);
	EXPECT_EQ(sky.TurbidityAzimuthInclination, glm::vec3(1.0f, 0.25f, 0.75f));
	const SpotLightComponent& spot = entity.GetComponent<SpotLightComponent>();
	EXPECT_EQ(spot.Radiance, glm::vec3(-1.0f, 0.5f, 2.0f));
	EXPECT_EQ(glm::vec4(spot.Intensity, spot.Range, spot.Angle, spot.Falloff), glm::vec4(7.0f, 12.0f, 170.0f, 2.0f));
	EXPECT_EQ(spot.AngleAttenuation, 3.0f);
	EXPECT_TRUE(spot.CastsShadows && spot.SoftShadows);
	const DirectionalLightComponent& sun = entity.GetComponent<DirectionalLightComponent>();
	EXPECT_EQ(sun.Radiance, glm::vec3(0.9f, 0.8f, 0.7f));
	EXPECT_EQ(sun.Intensity, 4.0f);
	EXPECT_EQ(sun.LightSize, 0.0f);
	EXPECT_TRUE(sun.CastShadows);
	EXPECT_FALSE(sun.SoftShadows);
	const PointLightComponent& bulb = entity.GetComponent<PointLightComponent>();
	EXPECT_EQ(glm::vec4(bulb.Radiance, bulb.Intensity), glm::vec4(0.1f, 0.2f, 0.3f, 6.0f));
	EXPECT_EQ(bulb.Radius, -1.0f);
	EXPECT_EQ(bulb.Falloff, 0.5f);

	const CameraComponent& camera = entity.GetComponent<CameraComponent>();
	EXPECT_EQ(camera.ProjectionType, SceneCamera::ProjectionType::Orthographic);
	EXPECT_EQ(camera.Camera.GetProjectionType(), SceneCamera::ProjectionType::Orthographic);
	EXPECT_EQ(camera.Camera.GetPerspectiveVerticalFOV(), 0.001f);
	EXPECT_EQ(glm::vec2(camera.Camera.GetPerspectiveNearClip(), camera.Camera.GetPerspectiveFarClip()), glm::vec2(0.2f, 300.0f));
	EXPECT_EQ(glm::vec3(camera.Camera.GetOrthographicSize(), camera.Camera.GetOrthographicNearClip(), camera.Camera.GetOrthographicFarClip()),
		glm::vec3(7.5f, -1.0f, 50.0f));
	EXPECT_TRUE(camera.Primary);

	const SpriteRendererComponent& sprite = entity.GetComponent<SpriteRendererComponent>();
	EXPECT_EQ(sprite.Color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
	EXPECT_EQ(sprite.TilingFactor, -2.0f);
	EXPECT_EQ(sprite.UVStart, glm::vec2(0.75f, 0.5f));
	EXPECT_EQ(sprite.UVEnd, glm::vec2(0.25f, 0.0f));

	const TileRendererComponent& tiles = entity.GetComponent<TileRendererComponent>();
	EXPECT_EQ(tiles.Width, 4u);
	EXPECT_EQ(tiles.Height, 3u);
	EXPECT_THAT(tiles.MaterialIDs, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));

	const TextComponent& text = entity.GetComponent<TextComponent>();
	EXPECT_EQ(text.TextString, "Grüße, ロボット 🤖");
	EXPECT_EQ(text.TextHash, GetComponentStableHash("Grüße, ロボット 🤖")) << "the scene reader's hash of the same text";
	EXPECT_EQ(Field(entity, "TextHash").GetValue<uint64_t>(), text.TextHash);
	EXPECT_EQ(text.Color, glm::vec4(1.0f, 0.5f, 0.25f, 0.0f));
}

// Resizes and copies of the tile-ID list, made directly: (width, height) -> expected list, then
// copies of a given count into the list with the warning each logs.
TEST_F(RenderCallsSceneTest, TileListsResizeAsOneFlatListAndCopiesKeepTheirLength)
{
	Entity entity = GetScene().CreateEntity("Tiles");
	TileRendererComponent& tiles = entity.AddComponent<TileRendererComponent>();
	tiles.Width = 4;
	tiles.Height = 3;
	tiles.MaterialIDs.resize(12);
	std::iota(tiles.MaterialIDs.begin(), tiles.MaterialIDs.end(), uint8_t(1));
	Play();
	InternalCallsHelpers::ResetReportedCallErrors();
	const uint64_t id = entity.GetUUID();

	InternalCalls::TileRendererComponent_SetWidth(id, 5);
	EXPECT_THAT(tiles.MaterialIDs, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0));
	InternalCalls::TileRendererComponent_SetHeight(id, 0);
	EXPECT_TRUE(tiles.MaterialIDs.empty());
	Tessel::Array<uint8_t> none = InternalCalls::TileRendererComponent_GetMaterialIDs(id);
	EXPECT_EQ(none.m_Length, 0);
	EXPECT_EQ(none.m_Elements, nullptr);

	// Grids past the cap, a wrapping product among them, change nothing.
	InternalCalls::TileRendererComponent_SetWidth(id, 65536);
	InternalCalls::TileRendererComponent_SetHeight(id, 65536);
	EXPECT_EQ(tiles.Width, 65536u);
	EXPECT_EQ(tiles.Height, 0u);
	InternalCalls::TileRendererComponent_SetWidth(id, 2);
	InternalCalls::TileRendererComponent_SetHeight(id, 3);
	ASSERT_EQ(tiles.MaterialIDs.size(), 6u);

	struct CopyCase
	{
		int32_t Provided;
		std::vector<uint8_t> Expected;
		const char* Warning; // empty: none
	};
	const CopyCase cases[] = {
		{ 0, { 0, 0, 0, 0, 0, 0 }, "provided 0 IDs but needed 6. Setting remainder to ID 0." },
		{ 4, { 7, 7, 7, 7, 0, 0 }, "provided 4 IDs but needed 6. Setting remainder to ID 0." },
		{ 6, { 7, 7, 7, 7, 7, 7 }, "" },
		{ 8, { 7, 7, 7, 7, 7, 7 }, "provided 8 IDs but only needed 6" },
	};
	for (const CopyCase& copy : cases)
	{
		std::vector<uint8_t> given(size_t(copy.Provided), 7);
		const size_t warningsBefore = WarningsContaining("TileRenderer.SetMaterialIDs").size();
		InternalCalls::TileRendererComponent_SetMaterialIDs(id, Tessel::Array<uint8_t> { given.data(), 0, copy.Provided, 0 });
		EXPECT_EQ(tiles.MaterialIDs, copy.Expected) << copy.Provided << " IDs";
		const std::vector<std::string> warnings = WarningsContaining("TileRenderer.SetMaterialIDs");
		if (*copy.Warning)
			EXPECT_THAT(warnings.back(), HasSubstr(copy.Warning));
		else
			EXPECT_EQ(warnings.size(), warningsBefore) << "exactly as many IDs as needed warn of nothing";
	}
	Tessel::Array<uint8_t> copy = InternalCalls::TileRendererComponent_GetMaterialIDs(id);
	ASSERT_EQ(copy.m_Length, 6);
	EXPECT_EQ(std::vector<uint8_t>(copy.begin(), copy.end()), tiles.MaterialIDs);
	Tessel::Array<uint8_t>::Free(copy);
}

// A camera 10 units up the z axis looking down -z, rendered into a 200 x 100 viewport at (30, 40).
TEST_F(RenderCallsSceneTest, CameraProjectionsFollowTheLastRender)
{
	Entity entity = GetScene().CreateEntity("Camera");
	entity.GetComponent<TransformComponent>().Translation = { 0.0f, 0.0f, 10.0f };
	CameraComponent& camera = entity.AddComponent<CameraComponent>();
	Play();
	const uint64_t id = entity.GetUUID();

	glm::vec3 ray { 1.0f };
	const glm::vec2 centre(130.0f, 90.0f);
	InternalCalls::CameraComponent_GetRayDirection(id, &centre, &ray);
	EXPECT_EQ(ray, glm::vec3(0.0f)) << "a camera never rendered has no viewport";
	glm::vec2 screen { 1.0f };
	const glm::vec3 ahead(0.0f, 0.0f, 0.0f);
	InternalCalls::CameraComponent_ToScreenSpace(id, &ahead, &screen);
	EXPECT_FALSE(glm::any(glm::isnan(screen))) << "the identity projection of a never-rendered camera";

	GetScene().SetViewportBounds(30, 40, 230, 140);
	camera.Camera.SetViewportBounds(30, 40, 230, 140);
	InternalCalls::CameraComponent_ToScreenSpace(id, &ahead, &screen);
	EXPECT_NEAR(screen.x, 100.0f, 1e-3f) << "the viewport's centre, measured from its corner";
	EXPECT_NEAR(screen.y, 50.0f, 1e-3f);
	const glm::vec3 inCameraPlane(5.0f, 0.0f, 10.0f);
	InternalCalls::CameraComponent_ToScreenSpace(id, &inCameraPlane, &screen);
	EXPECT_EQ(screen, glm::vec2(0.0f)) << "w = 0 answers the zero vector";

	InternalCalls::CameraComponent_GetRayDirection(id, &centre, &ray);
	EXPECT_NEAR(glm::distance(ray, glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-5f) << "the centre ray is the camera's forward";
	const glm::vec2 topEdge(130.0f, 40.0f);
	InternalCalls::CameraComponent_GetRayDirection(id, &topEdge, &ray);
	EXPECT_GT(ray.y, 0.0f) << "the top edge looks up";

	// Turned a quarter about y, the camera looks down -x.
	entity.GetComponent<TransformComponent>().SetRotationEuler({ 0.0f, glm::radians(90.0f), 0.0f });
	InternalCalls::CameraComponent_GetRayDirection(id, &centre, &ray);
	EXPECT_NEAR(glm::distance(ray, glm::vec3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(RenderCallsSceneTest, RendererSettingsReadBackAndBloomOutlastsTheNextFrame)
{
	Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create();
	ScriptEngine::GetMutable().SetSceneRenderer(renderer);
	renderer->SetViewportSize(64, 32);
	Entity settings = CreateScriptedEntity("Settings", "Tests.RendererSettings");

	Play();
	ASSERT_TRUE(LogContains("RendererSettings done"));
	EXPECT_THAT(ScriptFailures(), IsEmpty());
	EXPECT_EQ(renderer->GetOpacity(), 0.5f);
	EXPECT_EQ(renderer->GetDOFSettings().BlurSize, 25.0f);
	EXPECT_TRUE(renderer->GetDOFSettings().Enabled);
	EXPECT_EQ(renderer->GetOptions().ShadowTolerance, 0.25f) << "the option each frame copies into the constants";
	EXPECT_EQ(renderer->GetGTAOData().EffectRadius, 0.7f);
	EXPECT_TRUE(renderer->GetAOHalfRes());
	EXPECT_TRUE(renderer->IsResizePending()) << "half resolution re-creates the targets";
	EXPECT_EQ(GetScene().GetSettings().Bloom.Threshold, 3.0f) << "bloom is the playing scene's setting";

	// The next frame hands the renderer its scene, which copies the scene's bloom over the renderer's.
	renderer->SetScene(m_Scene);
	renderer->BeginScene({});
	renderer->EndScene();
	Step();
	EXPECT_EQ(renderer->GetBloomSettings().Threshold, 3.0f);
	EXPECT_FALSE(renderer->GetBloomSettings().Enabled);
	EXPECT_EQ(Field(settings, "ThresholdSeen").GetValue<float>(), 3.0f);
}

TEST_F(RenderCallsSceneTest, WithoutARendererTheCallsAnswerDefaultsAndChangeNothing)
{
	Play();
	InternalCallsHelpers::ResetReportedCallErrors();
	InternalCalls::SceneRenderer_SetOpacity(0.25f);
	InternalCalls::SceneRenderer_Bloom_SetThreshold(9.0f);
	EXPECT_EQ(InternalCalls::SceneRenderer_GetOpacity(), 1.0f);
	EXPECT_EQ(InternalCalls::SceneRenderer_DepthOfField_GetBlurSize(), 1.0f);
	EXPECT_EQ(InternalCalls::SceneRenderer_GTAO_GetEffectRadius(), 0.5f);
	EXPECT_EQ(InternalCalls::SceneRenderer_Bloom_GetThreshold(), 1.25f);
	EXPECT_EQ(GetScene().GetSettings().Bloom.Threshold, 1.25f);
	InternalCalls::SceneRenderer_SetOpacity(0.5f);
	const std::vector<std::string> failures = ScriptFailures();
	EXPECT_EQ(std::count_if(failures.begin(), failures.end(), [](const std::string& line) { return line.find("SceneRenderer_SetOpacity") != std::string::npos; }), 1)
		<< "logged once";
}

} // namespace
} // namespace Vorna
