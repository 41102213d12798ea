// Lit frames of the scene renderer on lavapipe, checked by relations between pixels (lavapipe's
// version and thread count move exact values), never against a stored image.
#include "Vorna/Platform/Platform.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/StorageBuffer.h"
#include "Vorna/Renderer/StorageBufferSet.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/Scene.h"

#include "Gpu/ImmediateRendererTest.h"
#include "SceneRendererHarness/LitCubesScene.h"
#include "Support/FakeAssetManager.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

float Luminance(const glm::vec4& c)
{
	return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Renderers as the editor makes them for checks: lowest shadow resolution, AO, reflections,
// outline and anti-aliasing off, bloom off.
class SceneRendererLitGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	void SetUp() override
	{
		m_FullRendererDefaults = true;
		ImmediateRendererTest::SetUp();
		// The engine's clock starts with the core (times since then drive the error material's pulse).
		Platform::Init();
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		m_Fixture.emplace();
	}
	void TearDown() override
	{
		m_Fixture.reset();
		Project::SetActiveState(nullptr, nullptr);
		m_Assets = nullptr;
		ImmediateRendererTest::TearDown();
	}

	Ref<SceneRenderer> MakeRenderer(uint32_t size, Ref<Scene> scene = nullptr)
	{
		return LitCubesScene::MakeCheckRenderer(scene ? scene : m_Fixture->GetScene(), size, false);
	}

	std::vector<glm::vec4> Read(SceneRenderer& renderer)
	{
		Finish();
		return ReadFinalImage(renderer);
	}
	// An RGBA16F image as floats.
	std::vector<glm::vec4> ReadImage(const Image2D& image)
	{
		const std::vector<uint8_t> bytes = ReadLevel(image, 0);
		std::vector<glm::vec4> pixels(bytes.size() / 8);
		for (size_t i = 0; i < pixels.size(); ++i)
		{
			uint16_t halves[4];
			std::memcpy(halves, bytes.data() + i * 8, sizeof(halves));
			pixels[i] = { glm::unpackHalf1x16(halves[0]), glm::unpackHalf1x16(halves[1]), glm::unpackHalf1x16(halves[2]), glm::unpackHalf1x16(halves[3]) };
		}
		return pixels;
	}

	static glm::vec4 At(const std::vector<glm::vec4>& image, uint32_t size, glm::vec2 pixel)
	{
		const auto x = uint32_t(std::clamp(pixel.x, 0.0f, float(size - 1)));
		const auto y = uint32_t(std::clamp(pixel.y, 0.0f, float(size - 1)));
		return image[size_t(y) * size + x];
	}
	static glm::vec4 AtWorld(const std::vector<glm::vec4>& image, uint32_t size, const glm::vec3& world)
	{
		return At(image, size, LitCubesScene::ProjectToPixel(world, size, size));
	}

	size_t WarningsAndErrorsSinceStart() const
	{
		const std::string log = LogSinceStart();
		return Count(log, "[warning]") + Count(log, "[error]") + Count(log, "[critical]");
	}

	Ref<TestSupport::FakeAssetManager> m_Assets;
	std::optional<LitCubesScene> m_Fixture;
};

class LitCubesAtSize : public SceneRendererLitGpuTest, public ::testing::WithParamInterface<uint32_t>
{
};

TEST_P(LitCubesAtSize, LightsFallWhereTheyShould)
{
	const uint32_t size = GetParam();
	const Ref<SceneRenderer> renderer = MakeRenderer(size);
	m_Fixture->Render(*renderer, size, size);
	const std::vector<glm::vec4> lit = Read(*renderer);
	m_Fixture->SetPointLight(false);
	m_Fixture->Render(*renderer, size, size);
	const std::vector<glm::vec4> sunOnly = Read(*renderer);

	for (size_t i = 0; i < lit.size(); ++i)
		for (int c = 0; c < 4; ++c)
			ASSERT_TRUE(std::isfinite(lit[i][c]) && std::isfinite(sunOnly[i][c])) << "pixel " << i;

	// Under the sun alone a face turned away from it is black; the faces turned to it are lit,
	// the more the more they face it (top 0.92, front 0.28).
	const float top = Luminance(AtWorld(sunOnly, size, { 0.0f, 1.0f, 0.2f }));
	const float front = Luminance(AtWorld(sunOnly, size, { 0.0f, 0.5f, 0.5f }));
	const float away = Luminance(AtWorld(sunOnly, size, { -1.5f, 0.5f, 0.0f })); // red cube's +X face
	EXPECT_GT(top, front);
	EXPECT_GT(front, 0.0f);
	EXPECT_EQ(away, 0.0f);
	// The point light brightens that face, which looks towards it.
	EXPECT_GT(Luminance(AtWorld(lit, size, { -1.5f, 0.5f, 0.0f })), 0.01f);

	// Floor points clear of the cubes, their brightness with the point light on.
	struct FloorSample
	{
		glm::vec3 Position;
		float Light;
	};
	std::vector<FloorSample> floor;
	for (float x = -3.0f; x <= 3.0f; x += 0.25f)
		for (float z = -3.0f; z <= 5.0f; z += 0.25f)
		{
			const bool nearCube = z < 1.2f && std::min({ std::abs(x + 2.0f), std::abs(x), std::abs(x - 2.0f) }) < 1.0f;
			if (!nearCube)
				floor.push_back({ { x, 0.0f, z }, Luminance(AtWorld(lit, size, { x, 0.0f, z })) });
		}
	const auto brightest = std::max_element(floor.begin(), floor.end(), [](const FloorSample& a, const FloorSample& b) { return a.Light < b.Light; });
	const glm::vec2 underLight(LitCubesScene::PointLightPosition.x, LitCubesScene::PointLightPosition.z);
	EXPECT_LT(glm::distance(glm::vec2(brightest->Position.x, brightest->Position.z), underLight), 0.8f)
		<< "brightest floor point at " << brightest->Position.x << ", " << brightest->Position.z;

	// Along a ray from under the light the floor darkens.
	float previous = Luminance(AtWorld(lit, size, { 0.0f, 0.0f, 2.0f }));
	for (float step = 0.5f; step <= 3.0f; step += 0.5f)
	{
		const float here = Luminance(AtWorld(lit, size, { -step, 0.0f, 2.0f }));
		EXPECT_LT(here, previous) << step << " from under the light";
		previous = here;
	}

	// Beyond the radius the point light adds exactly nothing.
	uint32_t compared = 0;
	for (float x = -3.0f; x <= 3.0f; x += 0.5f)
		for (float z = -9.0f; z <= -4.0f; z += 0.5f)
		{
			const glm::vec3 point(x, 0.0f, z);
			if (glm::distance(point, LitCubesScene::PointLightPosition) <= LitCubesScene::PointLightRadius + 0.3f)
				continue;
			const glm::vec4 with = AtWorld(lit, size, point);
			const glm::vec4 without = AtWorld(sunOnly, size, point);
			for (int c = 0; c < 3; ++c)
				ASSERT_NEAR(with[c], without[c], 1e-3f) << x << ", " << z;
			++compared;
		}
	EXPECT_GT(compared, 20u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LitCubesAtSize, ::testing::Values(128u, 256u));

TEST_F(SceneRendererLitGpuTest, AnEmptySceneIsBlackAndAnEmissiveBoxGlowsAlone)
{
	const uint32_t size = 64;
	const Ref<Scene> empty = Ref<Scene>::Create("Empty");
	const Ref<SceneRenderer> renderer = MakeRenderer(size, empty);
	renderer->SetViewportSize(size, size);
	renderer->BeginScene(LitCubesScene::MakeCamera(size, size));
	renderer->EndScene();
	for (const glm::vec4& pixel : Read(*renderer))
		ASSERT_EQ(glm::vec3(pixel), glm::vec3(0.0f));

	// A red box of emission 5, alone, in front of the camera.
	const Ref<MaterialTable> red = LitCubesScene::MakeMaterial({ 1.0f, 0.0f, 0.0f }, 5.0f);
	renderer->BeginScene(LitCubesScene::MakeCamera(size, size));
	renderer->SubmitStaticMesh(m_Fixture->GetCubeMesh(), m_Fixture->GetCubeSource(), red, glm::translate(glm::mat4(1.0f), LitCubesScene::CameraTarget), nullptr);
	renderer->EndScene();
	const std::vector<glm::vec4> image = Read(*renderer);
	const glm::vec4 centre = AtWorld(image, size, LitCubesScene::CameraTarget + glm::vec3(0.0f, 0.0f, 0.5f));
	EXPECT_GT(centre.r, 4.0f * std::max(centre.g, centre.b));
	EXPECT_GT(centre.r, 0.5f);
	const glm::vec2 boxCentre = LitCubesScene::ProjectToPixel(LitCubesScene::CameraTarget, size, size);
	for (uint32_t y = 0; y < size; ++y)
		for (uint32_t x = 0; x < size; ++x)
			if (glm::distance(glm::vec2(float(x), float(y)), boxCentre) > 0.3f * float(size))
				ASSERT_EQ(glm::vec3(image[size_t(y) * size + x]), glm::vec3(0.0f)) << x << ", " << y;
}

TEST_F(SceneRendererLitGpuTest, AnUnknownMaterialPulsesMagentaWithoutALogLine)
{
	const uint32_t size = 64;
	const Ref<Scene> dark = Ref<Scene>::Create("Dark");
	const Ref<SceneRenderer> renderer = MakeRenderer(size, dark);
	const Ref<MaterialTable> unknown = Ref<MaterialTable>::Create(1u);
	unknown->SetMaterial(0, 0x5EEDu);
	const size_t linesBefore = WarningsAndErrorsSinceStart();
	const auto frame = [&]() {
		renderer->SetViewportSize(size, size);
		renderer->BeginScene(LitCubesScene::MakeCamera(size, size));
		renderer->SubmitStaticMesh(m_Fixture->GetCubeMesh(), m_Fixture->GetCubeSource(), unknown, glm::translate(glm::mat4(1.0f), LitCubesScene::CameraTarget), nullptr);
		renderer->EndScene();
		const glm::vec2 centre = LitCubesScene::ProjectToPixel(LitCubesScene::CameraTarget + glm::vec3(0.0f, 0.0f, 0.5f), size, size);
		// The final image saturates bright colours; the ratio is read before tone mapping.
		const glm::vec4 final = At(Read(*renderer), size, centre);
		const glm::vec4 hdr = At(ReadImage(*renderer->GetDeferredLightingPass()->GetOutput(0)), size, centre);
		return std::pair{ final, hdr };
	};
	// The frames begin 0.25 s apart on the engine's clock (the pulse changes hue every 0.25 s).
	const float start = Application::Get().GetTime();
	const auto [first, firstHdr] = frame();
	while (Application::Get().GetTime() < start + 0.25f)
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	const auto [second, secondHdr] = frame();
	for (const glm::vec4& pixel : { first, second })
	{
		EXPECT_LT(pixel.g, 1e-3f);
		EXPECT_GT(pixel.r + pixel.b, 0.0f);
	}
	const auto ratio = [](const glm::vec4& c) { return c.b / std::max(c.r, 1e-6f); };
	EXPECT_GT(std::abs(ratio(firstHdr) - ratio(secondHdr)), 0.01f) << "the pulse moves between frames";
	EXPECT_EQ(WarningsAndErrorsSinceStart(), linesBefore);
}

TEST_F(SceneRendererLitGpuTest, CopiesOfOneBoxShareOneDrawCall)
{
	const Ref<SceneRenderer> renderer = MakeRenderer(64);
	m_Fixture->RenderCopies(*renderer, 64, 64, 10);
	const uint32_t ten = renderer->GetStatistics().DrawCalls;
	m_Fixture->RenderCopies(*renderer, 64, 64, 1000);
	EXPECT_EQ(renderer->GetStatistics().DrawCalls, ten);
	Finish();
}

TEST_F(SceneRendererLitGpuTest, TileCulledLightingEqualsEveryLightAtEveryPixel)
{
	const uint32_t size = 128;
	std::vector<PointLight>& points = m_Fixture->GetScene()->GetLightEnvironment().PointLights;
	std::mt19937 random(79);
	std::uniform_real_distribution<float> across(-12.0f, 12.0f);
	std::uniform_real_distribution<float> height(0.2f, 1.2f);
	std::uniform_real_distribution<float> unit(0.2f, 1.0f);
	points.clear();
	for (int i = 0; i < 256; ++i)
	{
		PointLight light;
		light.Position = { across(random), height(random), across(random) - 4.0f };
		light.Radius = 1.0f;
		light.Radiance = { unit(random), unit(random), unit(random) };
		light.Intensity = 4.0f;
		light.MinRadius = 0.05f;
		points.push_back(light);
	}
	const Ref<SceneRenderer> renderer = MakeRenderer(size);
	m_Fixture->Render(*renderer, size, size);
	const std::vector<glm::vec4> tiled = Read(*renderer);
	renderer->GetOptions().BruteForceLightCulling = true;
	m_Fixture->Render(*renderer, size, size);
	const std::vector<glm::vec4> everyLight = Read(*renderer);
	float largest = 0.0f;
	float lit = 0.0f;
	for (size_t i = 0; i < tiled.size(); ++i)
	{
		for (int c = 0; c < 3; ++c)
			largest = std::max(largest, std::abs(tiled[i][c] - everyLight[i][c]));
		lit = std::max(lit, Luminance(everyLight[i]));
	}
	EXPECT_LE(largest, 1e-3f);
	EXPECT_GT(lit, 0.1f) << "the lights reach the image";
}

TEST_F(SceneRendererLitGpuTest, AfterAResizeTheBackgroundIsTheSky)
{
	// A sky of one colour: every background pixel must show it.
	TextureSpecification face;
	face.Format = ImageFormat::RGBA;
	face.Width = face.Height = 1;
	face.GenerateMips = false;
	std::array<uint32_t, 6> faces;
	faces.fill(0xFFCC6633u); // r 0x33, g 0x66, b 0xCC
	const Ref<TextureCube> cube = Ref<TextureCube>::Create(face, Buffer(faces.data(), sizeof(faces)));
	m_Fixture->GetScene()->SetEnvironment(Ref<Environment>::Create(cube, cube));
	m_Fixture->GetScene()->SetEnvironmentIntensity(1.0f);

	const Ref<SceneRenderer> renderer = MakeRenderer(128);
	m_Fixture->Render(*renderer, 128, 128);
	const std::vector<glm::vec4> before = Read(*renderer);
	const glm::vec4 sky = At(before, 128, { 64.0f, 1.0f }); // above the horizon
	EXPECT_GT(sky.b, sky.r) << "the sky's colour reaches the image";

	// Resized, then a frame with no meshes: nothing of the cubes' G-buffer may show.
	const Ref<Scene> scene = m_Fixture->GetScene();
	renderer->SetViewportSize(200, 100);
	renderer->BeginScene(LitCubesScene::MakeCamera(200, 100));
	renderer->EndScene();
	const std::vector<glm::vec4> after = Read(*renderer);
	ASSERT_EQ(after.size(), size_t(200 * 100));
	// The tile lists follow the new size: 13 x 7 tiles of 66 bytes, rounded up to whole words.
	EXPECT_EQ(renderer->GetLightCullingWorkGroups(), glm::uvec3(13, 7, 1));
	EXPECT_EQ(renderer->GetVisibleLightIndices()->Get()->GetSize(), 6008u);
	EXPECT_EQ(renderer->GetVisibleLightIndicesTransparent()->Get()->GetSize(), 6008u);
	EXPECT_EQ(renderer->GetRendererData().TileCountX, 13u);
	for (size_t i = 0; i < after.size(); ++i)
		for (int c = 0; c < 3; ++c)
			ASSERT_NEAR(after[i][c], sky[c], 1e-3f) << "pixel " << i;
}

TEST_F(SceneRendererLitGpuTest, TheSelectionMaskShowsSelectedMeshesBehindOthers)
{
	const uint32_t size = 64;
	const Ref<SceneRenderer> renderer = MakeRenderer(size);
	const Ref<MaterialTable> grey = LitCubesScene::MakeMaterial(glm::vec3(0.5f));
	const glm::vec3 front = LitCubesScene::CameraTarget;
	const glm::vec3 behind = front - glm::vec3(0.0f, 0.0f, 3.0f); // hidden by the front box
	renderer->SetViewportSize(size, size);
	renderer->BeginScene(LitCubesScene::MakeCamera(size, size));
	renderer->SubmitStaticMesh(m_Fixture->GetCubeMesh(), m_Fixture->GetCubeSource(), grey, glm::translate(glm::mat4(1.0f), front), nullptr);
	renderer->SubmitStaticMesh(m_Fixture->GetCubeMesh(), m_Fixture->GetCubeSource(), grey, glm::translate(glm::mat4(1.0f), behind), nullptr, true);
	renderer->EndScene();
	const std::vector<glm::vec4> mask = ReadImage(*renderer->GetSelectionPass()->GetOutput(0));
	EXPECT_GT(At(mask, size, LitCubesScene::ProjectToPixel(behind, size, size)).r, 0.5f) << "the hidden selected box is in the mask";
	EXPECT_EQ(At(mask, size, { 1.0f, 1.0f }).r, 0.0f);
}

TEST_F(SceneRendererLitGpuTest, DepthOfFieldAndTheSelectedWireframeDrawOverTheComposite)
{
	const uint32_t size = 64;
	const Ref<Scene> dark = Ref<Scene>::Create("Dark");
	const Ref<SceneRenderer> renderer = MakeRenderer(size, dark);
	const Ref<MaterialTable> red = LitCubesScene::MakeMaterial({ 1.0f, 0.0f, 0.0f }, 5.0f);
	const auto frame = [&](bool selected) {
		renderer->SetViewportSize(size, size);
		renderer->BeginScene(LitCubesScene::MakeCamera(size, size));
		renderer->SubmitStaticMesh(m_Fixture->GetCubeMesh(), m_Fixture->GetCubeSource(), red, glm::translate(glm::mat4(1.0f), LitCubesScene::CameraTarget), nullptr, selected);
		renderer->EndScene();
		return Read(*renderer);
	};
	const auto count = [](const std::vector<glm::vec4>& image, auto predicate) { return std::count_if(image.begin(), image.end(), predicate); };
	const auto black = [](const glm::vec4& p) { return glm::vec3(p) == glm::vec3(0.0f); };
	const auto orange = [](const glm::vec4& p) { return p.r > 0.95f && std::abs(p.g - 0.5f) < 0.05f && p.b < 0.05f; };

	const std::vector<glm::vec4> sharp = frame(false);
	renderer->GetDOFSettings().Enabled = true;
	renderer->GetDOFSettings().FocusDistance = 1.0f;
	renderer->GetDOFSettings().BlurSize = 2.0f;
	const std::vector<glm::vec4> blurred = frame(false);
	EXPECT_LT(count(blurred, black), count(sharp, black)) << "the blur spreads the box's light into its surroundings";
	renderer->GetDOFSettings().Enabled = false;

	EXPECT_EQ(count(frame(true), orange), 0) << "no wireframe unless asked for";
	renderer->GetOptions().ShowSelectedWireframe = true;
	EXPECT_GT(count(frame(true), orange), 0) << "the selected box's edges in the wireframe colour";
	EXPECT_EQ(count(frame(false), orange), 0) << "only selected meshes get one";
}

TEST_F(SceneRendererLitGpuTest, SpotAndAreaLightsLightWhatTheyFace)
{
	const uint32_t size = 128;
	LightEnvironment& lights = m_Fixture->GetScene()->GetLightEnvironment();
	lights.DirectionalLights[0].Intensity = 0.0f;
	lights.PointLights.clear();
	const Ref<SceneRenderer> renderer = MakeRenderer(size);
	const auto render = [&]() {
		m_Fixture->Render(*renderer, size, size);
		return Read(*renderer);
	};
	const glm::vec3 under(0.0f, 0.0f, 2.0f);
	const glm::vec3 aside(2.6f, 0.0f, 3.0f);

	// A spot light 3 above the floor, its 40-degree cone opening downwards.
	SpotLight spot;
	spot.Position = { 0.0f, 3.0f, 2.0f };
	spot.Direction = { 0.0f, 1.0f, 0.0f }; // the cone opens along -Direction
	spot.Radiance = glm::vec3(1.0f);
	spot.Intensity = 20.0f;
	spot.Range = 6.0f;
	spot.Angle = 40.0f;
	spot.AngleAttenuation = 0.5f;
	lights.SpotLights = { spot };
	std::vector<glm::vec4> image = render();
	EXPECT_GT(Luminance(AtWorld(image, size, under)), 0.05f) << "inside the cone";
	EXPECT_EQ(Luminance(AtWorld(image, size, aside)), 0.0f) << "outside the cone";
	lights.SpotLights.clear();

	// A 1 x 1 light 2 above the floor: lit below when it faces down, dark when it faces up.
	AreaLight area;
	area.Position = { 0.0f, 2.0f, 2.0f };
	area.Radiance = glm::vec3(1.0f);
	area.Intensity = 10.0f;
	area.AxisX = { 1.0f, 0.0f, 0.0f };
	area.AxisY = { 0.0f, 0.0f, 1.0f }; // AxisX x AxisY points down
	lights.AreaLights = { area };
	image = render();
	for (const glm::vec4& pixel : image)
		ASSERT_TRUE(std::isfinite(pixel.r) && std::isfinite(pixel.g) && std::isfinite(pixel.b));
	const float facing = Luminance(AtWorld(image, size, under));
	EXPECT_GT(facing, 0.05f);
	EXPECT_GT(facing, Luminance(AtWorld(image, size, under + glm::vec3(-2.5f, 0.0f, 1.0f)))) << "brightest under the light";
	lights.AreaLights[0].AxisY = { 0.0f, 0.0f, -1.0f };
	image = render();
	EXPECT_EQ(Luminance(AtWorld(image, size, under)), 0.0f) << "a one-sided light facing away";
	lights.AreaLights[0].Flags = 1; // two-sided
	image = render();
	EXPECT_GT(Luminance(AtWorld(image, size, under)), 0.05f);
}

TEST_F(SceneRendererLitGpuTest, EverySpecificationVariantInitialises)
{
	struct Variant
	{
		const char* Name;
		void (*Apply)(SceneRendererSpecification&);
	};
	const Variant variants[] = {
		{ "default", [](SceneRendererSpecification&) {} },
		{ "ManualFlush", [](SceneRendererSpecification& s) { s.ManualFlush = true; } },
		{ "edge detection", [](SceneRendererSpecification& s) { s.EnableEdgeDetection = true; } },
		{ "outline off", [](SceneRendererSpecification& s) { s.EnableOutlinePass = false; } },
		{ "AO half", [](SceneRendererSpecification& s) { s.AmbientOcclusionSetting = 1; } },
		{ "AO full", [](SceneRendererSpecification& s) { s.AmbientOcclusionSetting = 2; } },
		{ "SSR half", [](SceneRendererSpecification& s) { s.ReflectionSetting = 1; } },
		{ "SSR full", [](SceneRendererSpecification& s) { s.ReflectionSetting = 2; } },
	};
	for (const Variant& variant : variants)
	{
		SceneRendererSpecification specification;
		specification.ShadowResolutionSetting = 1;
		specification.InitialWidth = specification.InitialHeight = 64;
		variant.Apply(specification);
		const Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create(m_Fixture->GetScene(), specification);
		m_Fixture->Render(*renderer, 64, 64);
		Finish();
		EXPECT_TRUE(renderer->GetFinalPassImage()) << variant.Name;
	}
	const std::string log = LogSinceStart();
	EXPECT_EQ(Count(log, "not found"), 0u);
	// Every GPU timer closes in the scope that opened it (the default renderer records timings).
	EXPECT_EQ(Count(log, "Mismatched GPU Queries"), 0u);
}

} // namespace

} // namespace Vorna
