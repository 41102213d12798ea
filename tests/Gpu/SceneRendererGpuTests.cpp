#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/PipelineCompute.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer2D.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Renderer/StorageBuffer.h"
#include "Vorna/Renderer/StorageBufferSet.h"
#include "Vorna/Renderer/UniformBuffer.h"
#include "Vorna/Scene/Scene.h"

#include "Gpu/ImmediateRendererTest.h"
#include "Support/FakeAssetManager.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vorna {

namespace {

// Scene renderers on lavapipe with render commands run at once, over a fake asset manager.
class SceneRendererGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	void SetUp() override
	{
		m_FullRendererDefaults = true;
		ImmediateRendererTest::SetUp();
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		m_Scene = Ref<Scene>::Create("Lit");
		m_Camera.Camera = Camera(60.0f, 16.0f, 16.0f, 0.1f, 100.0f);
		m_Camera.ViewMatrix = glm::mat4(1.0f);
	}
	void TearDown() override
	{
		m_Scene = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		m_Assets = nullptr; // its memory-only assets (default materials among them) hold GPU objects
		ImmediateRendererTest::TearDown();
	}

	Ref<SceneRenderer> MakeRenderer(bool manualFlush = false, uint32_t width = 16, uint32_t height = 16)
	{
		SceneRendererSpecification specification;
		specification.ManualFlush = manualFlush;
		specification.InitialWidth = width;
		specification.InitialHeight = height;
		return Ref<SceneRenderer>::Create(m_Scene, specification);
	}

	Ref<MeshSource> MakeSource()
	{
		Submesh submesh;
		submesh.BoundingBox = AABB{ glm::vec3(-0.5f), glm::vec3(0.5f) };
		Ref<MeshSource> source = Ref<MeshSource>::Create(std::vector<Vertex>(3), std::vector<Index>(1), std::vector<Submesh>{ submesh });
		source->Handle = AssetHandle();
		m_Assets->MemoryAssets[source->Handle] = source;
		return source;
	}

	// The bytes of a CPU-visible storage buffer of the set, as the shaders would read them.
	std::vector<uint8_t> ReadStorage(const Ref<StorageBufferSet>& set, size_t size)
	{
		Finish();
		const Ref<StorageBuffer> buffer = set->RT_Get();
		const auto* mapped = static_cast<const uint8_t*>(m_Device->mapBuffer(buffer->GetHandle(), RHI::CpuAccessMode::Write));
		std::vector<uint8_t> bytes(mapped, mapped + size);
		m_Device->unmapBuffer(buffer->GetHandle());
		return bytes;
	}

	Ref<TestSupport::FakeAssetManager> m_Assets;
	Ref<Scene> m_Scene;
	SceneRendererCamera m_Camera;
};

TEST_F(SceneRendererGpuTest, BeforeItIsReadyTheFinalImageIsTheClearColour)
{
	// Recorded for the render thread: nothing exists until the queue runs.
	Log::SetTagDetails("Timer", { true, Log::Level::Trace });
	Renderer::EndImmediateSubmission();
	const Ref<SceneRenderer> renderer = MakeRenderer(false, 8, 4);
	const size_t warningsBefore = Count(TestSupport::ReadLogFile("APP.log"), "No Resources Created");
	EXPECT_FALSE(renderer->GetFinalPassImage());
	EXPECT_EQ(Count(TestSupport::ReadLogFile("APP.log"), "No Resources Created"), warningsBefore + 1);
	m_Application->SubmitFrame(true);
	Renderer::BeginImmediateSubmission();
	EXPECT_NE(Count(LogSinceStart(), "[Timer] SceneRenderer::Init - "), 0u);

	// No BeginScene has seen the resources yet: the flush records only the clears.
	renderer->FlushDrawList();
	EXPECT_FALSE(renderer->IsReady());
	EXPECT_EQ(renderer->GetLastUploadSizes().Camera, 0u);
	const Ref<Image2D> image = renderer->GetFinalPassImage();
	ASSERT_TRUE(image);
	const std::vector<uint8_t> pixels = ReadLevel(*image, 0);
	ASSERT_EQ(pixels.size(), size_t(8 * 4 * 8));
	for (size_t texel = 0; texel < 32; ++texel)
	{
		uint16_t halves[4];
		std::memcpy(halves, pixels.data() + texel * 8, sizeof(halves));
		const glm::vec4 color(glm::unpackHalf1x16(halves[0]), glm::unpackHalf1x16(halves[1]), glm::unpackHalf1x16(halves[2]), glm::unpackHalf1x16(halves[3]));
		ASSERT_NEAR(color.r, 0.5f, 1e-3f) << texel;
		ASSERT_NEAR(color.g, 0.1f, 1e-3f) << texel;
		ASSERT_NEAR(color.b, 0.1f, 1e-3f) << texel;
		ASSERT_NEAR(color.a, 1.0f, 1e-3f) << texel;
	}
}

TEST_F(SceneRendererGpuTest, ManualFlushDrawsItsFirstFrameAndUploadsTheInstanceLayout)
{
	const Ref<SceneRenderer> renderer = MakeRenderer(true);
	const Ref<MeshSource> source = MakeSource();
	const Ref<StaticMesh> a = Ref<StaticMesh>::Create(source->Handle, false);
	a->Handle = 10;
	const Ref<StaticMesh> b = Ref<StaticMesh>::Create(source->Handle, false);
	b->Handle = 5;
	const Ref<MaterialTable> table = Ref<MaterialTable>::Create(1u);

	renderer->BeginScene(m_Camera);
	EXPECT_TRUE(renderer->IsReady()) << "a ManualFlush renderer is ready at once";
	// Transforms 0..4 in submission order; mesh 5 (b) comes first in key order.
	const Ref<StaticMesh> order[] = { a, b, a, b, b };
	for (uint32_t t = 0; t < 5; ++t)
		renderer->SubmitStaticMesh(order[t], source, table, glm::translate(glm::mat4(1.0f), { 0.5f * float(t), 0.0f, -5.0f }), nullptr);
	renderer->EndScene();
	EXPECT_EQ(renderer->GetLastUploadSizes().InstanceTransforms, 0u) << "EndScene leaves the flush to the owner";
	renderer->FlushDrawList();

	// Main view: b's (1, 3, 4) then a's (0, 2); then every key's four cascade lists.
	std::vector<uint32_t> expected = { 3, 9, 12, 0, 6 };
	for (int cascade = 0; cascade < 4; ++cascade)
		expected.insert(expected.end(), { 3, 9, 12 });
	for (int cascade = 0; cascade < 4; ++cascade)
		expected.insert(expected.end(), { 0, 6 });
	const SceneRenderer::UploadSizes& sizes = renderer->GetLastUploadSizes();
	EXPECT_EQ(sizes.Camera, 432u);
	EXPECT_EQ(sizes.RendererData, 612u);
	EXPECT_EQ(sizes.InstanceTransforms, 5u * 48u);
	ASSERT_EQ(sizes.ObjectIndexes, expected.size() * 4);
	const std::vector<uint8_t> indexBytes = ReadStorage(renderer->GetObjectIndexBuffer(), sizes.ObjectIndexes);
	std::vector<uint32_t> indices(expected.size());
	std::memcpy(indices.data(), indexBytes.data(), indexBytes.size());
	EXPECT_EQ(indices, expected);

	const std::vector<uint8_t> rows = ReadStorage(renderer->GetInstanceTransformBuffer(), sizes.InstanceTransforms);
	for (uint32_t t = 0; t < 5; ++t)
	{
		glm::vec4 row[3];
		std::memcpy(row, rows.data() + t * 48, sizeof(row));
		EXPECT_EQ(row[0], glm::vec4(1.0f, 0.0f, 0.0f, 0.5f * float(t))) << t;
		EXPECT_EQ(row[2], glm::vec4(0.0f, 0.0f, 1.0f, -5.0f)) << t;
	}
	EXPECT_EQ(renderer->GetStatistics().DrawCalls, 2u);
	EXPECT_EQ(renderer->GetStatistics().SavedDraws, 3u);

	// The line width reaches the world-space 2D renderer the scene renderer owns.
	ASSERT_TRUE(renderer->GetRenderer2D());
	ASSERT_TRUE(renderer->GetScreenSpaceRenderer2D());
	renderer->SetLineWidth(2.5f);
	EXPECT_EQ(renderer->GetRenderer2D()->GetLineWidth(), 2.5f);
	EXPECT_NE(renderer->GetScreenSpaceRenderer2D()->GetLineWidth(), 2.5f);
}

TEST_F(SceneRendererGpuTest, ManualFlushRunsItsFrameBeforeReturningOnAQueuingThread)
{
	const Ref<SceneRenderer> renderer = MakeRenderer(true, 4, 4);
	Renderer::EndImmediateSubmission();
	renderer->BeginScene(m_Camera);
	renderer->EndScene();
	renderer->FlushDrawList();
	EXPECT_FALSE(Renderer::s_ImmediateSubmissionMode) << "the bracket ends with the flush";
	EXPECT_EQ(renderer->GetLastUploadSizes().Camera, 432u);
	Renderer::BeginImmediateSubmission();
	// Nothing was left in the queue: the final image already holds the composite of the empty
	// scene, black over the clear's red.
	const std::vector<uint8_t> pixels = ReadLevel(*renderer->GetFinalPassImage(), 0);
	uint16_t halves[4] = {};
	std::memcpy(halves, pixels.data(), sizeof(halves));
	EXPECT_EQ(glm::unpackHalf1x16(halves[0]), 0.0f);
	EXPECT_NEAR(glm::unpackHalf1x16(halves[3]), 1.0f, 1e-3f);
}

TEST_F(SceneRendererGpuTest, BonePalettesUploadThroughTheMainCommandBuffer)
{
	const Ref<SceneRenderer> renderer = MakeRenderer();
	Submesh submesh;
	submesh.IsRigged = true;
	const Ref<MeshSource> source = Ref<MeshSource>::Create(std::vector<Vertex>(3), std::vector<Index>(1), std::vector<Submesh>{ submesh });
	source->SetBoneInfo(std::vector<BoneInfo>(3));
	const Ref<Mesh> mesh = Ref<Mesh>::Create(source->Handle);
	const Ref<MaterialTable> table = Ref<MaterialTable>::Create(1u);

	renderer->BeginScene(m_Camera);
	renderer->SubmitMesh(mesh, source, 0, table, glm::mat4(1.0f), std::vector<glm::mat4>(3, glm::mat4(2.0f)), nullptr);
	renderer->SubmitMesh(mesh, source, 0, table, glm::mat4(1.0f), {}, nullptr);
	renderer->EndScene();
	EXPECT_EQ(renderer->GetLastUploadSizes().BoneTransforms, 6u * 64u);
	EXPECT_EQ(renderer->GetLastUploadSizes().InstanceTransforms, 2u * 48u);
	Finish();
}

TEST_F(SceneRendererGpuTest, UploadSizesFollowTheLightsAndShadowSlots)
{
	const Ref<SceneRenderer> renderer = MakeRenderer();
	struct Case
	{
		uint32_t Spots, PointShadows, Areas, SpotShadowBytes, AreaCount;
	};
	for (const Case c : { Case{ 0, 0, 0, 0, 0 }, Case{ 3, 2, 1, 1792, 1 }, Case{ 40, 1, 40, 2560, 32 } })
	{
		LightEnvironment& lights = m_Scene->GetLightEnvironment();
		lights.SpotLights.assign(c.Spots, SpotLight{});
		lights.AreaLights.assign(c.Areas, AreaLight{});
		renderer->BeginScene(m_Camera);
		renderer->GetFrameInfo().PointShadows.resize(c.PointShadows);
		renderer->EndScene();
		const SceneRenderer::UploadSizes& sizes = renderer->GetLastUploadSizes();
		EXPECT_EQ(sizes.SpotShadowData, c.SpotShadowBytes) << c.Spots << " spots";
		EXPECT_EQ(sizes.SpotLightData, 16 + 80 * c.Spots);
		EXPECT_EQ(sizes.AreaLightData, 16 + 64 * c.AreaCount);
		EXPECT_EQ(renderer->GetAreaLightRecord().Count, c.AreaCount);
		EXPECT_EQ(renderer->GetStatistics().DroppedLights, c.Areas - c.AreaCount);
		EXPECT_EQ(sizes.PointLightData, 65552u);
		EXPECT_EQ(sizes.PointShadowData, 256u);
		EXPECT_EQ(sizes.InstanceTransforms, 0u) << "no meshes";
		EXPECT_EQ(sizes.ObjectIndexes, 0u);
		EXPECT_EQ(sizes.BoneTransforms, 0u);
		for (uint32_t i = 0; i < c.Spots; ++i)
			ASSERT_EQ(renderer->GetSpotLightRecord().Lights[i].ShadowIndex, -1) << "no spot light has a shadow slot yet";
	}
	EXPECT_EQ(Count(LogSinceStart(), "more lights than the frame's buffers hold"), 1u);
}

TEST_F(SceneRendererGpuTest, ViewportSizeResizesAtTheNextBeginScene)
{
	const Ref<SceneRenderer> renderer = MakeRenderer();
	renderer->BeginScene(m_Camera);
	renderer->EndScene();
	EXPECT_FALSE(renderer->IsResizePending());

	renderer->SetViewportSize(200, 100);
	EXPECT_TRUE(renderer->IsResizePending());
	EXPECT_EQ(renderer->GetCompositePass()->GetTargetFramebuffer()->GetWidth(), 16u) << "nothing resizes mid-frame";
	renderer->BeginScene(m_Camera);
	EXPECT_FALSE(renderer->IsResizePending());
	EXPECT_EQ(renderer->GetCompositePass()->GetTargetFramebuffer()->GetWidth(), 200u);
	EXPECT_EQ(renderer->GetPreDepthPass()->GetTargetFramebuffer()->GetHeight(), 100u);
	EXPECT_EQ(renderer->GetScreenRecord().Size, glm::vec2(200.0f, 100.0f));
	renderer->EndScene();

	renderer->SetViewportSize(200, 100);
	EXPECT_FALSE(renderer->IsResizePending()) << "the same size again";
	const Ref<Image2D> image = renderer->GetFinalPassImage();
	ASSERT_TRUE(image);
	EXPECT_EQ(image->GetWidth(), 200u);
}

// The records as C++ writes them come back word for word from a shader that reads each field by
// name: both languages lay out the shared declarations alike.
TEST_F(SceneRendererGpuTest, SharedRecordsReadAlikeInGlsl)
{
	const auto fill = [](auto& record, uint32_t seed) {
		// Whole-number floats: normal values survive any float path bit for bit.
		auto* words = reinterpret_cast<float*>(&record);
		for (size_t i = 0; i < sizeof(record) / 4; ++i)
			words[i] = float(seed + i);
	};
	CameraUniforms camera;
	SceneUniforms scene;
	ScreenUniforms screen;
	ShadowUniforms shadow;
	RendererDataUniforms rendererData;
	fill(camera, 1000);
	fill(scene, 2000);
	fill(screen, 3000);
	fill(shadow, 4000);
	fill(rendererData, 5000);
	struct Lights
	{
		PointLight Points[2];
		SpotLight Spots[2];
		AreaLight Areas[2];
		PointShadowEntry Shadows[2];
	} lights;
	static_assert(sizeof(Lights) == 480);
	fill(lights, 6000);

	const auto uniform = [](const auto& record) {
		const Ref<UniformBuffer> buffer = Ref<UniformBuffer>::Create(sizeof(record), "Record");
		return buffer;
	};
	const Ref<UniformBuffer> buffers[] = { uniform(camera), uniform(scene), uniform(screen), uniform(shadow), uniform(rendererData) };
	StorageBufferSpecification host;
	host.GPUOnly = false;
	const Ref<StorageBuffer> lightBuffer = Ref<StorageBuffer>::Create(sizeof(lights), host);
	const size_t outputSize = sizeof(camera) + sizeof(scene) + sizeof(screen) + sizeof(shadow) + sizeof(rendererData) + sizeof(lights);
	const Ref<StorageBuffer> output = Ref<StorageBuffer>::Create(outputSize, host);

	const Ref<Shader> shader = Renderer::GetShaderLibrary()->GetShaderPack()->LoadShader("Resources/Shaders/TestSceneRecords.glsl");
	ASSERT_TRUE(shader);
	const Ref<ComputePass> pass = Ref<ComputePass>::Create(ComputePassSpecification{ Ref<PipelineCompute>::Create(shader), "Records" });
	const char* names[] = { "Camera", "SceneData", "ScreenData", "ShadowData", "RendererData" };
	for (int i = 0; i < 5; ++i)
		pass->SetInput(names[i], buffers[i]);
	pass->SetInput("TestLights", lightBuffer);
	pass->SetInput("TestWords", output);
	ASSERT_TRUE(pass->Validate());
	pass->Bake();

	std::vector<uint8_t> expected;
	const auto append = [&expected](const auto& record) {
		const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
		expected.insert(expected.end(), bytes, bytes + sizeof(record));
	};
	append(camera);
	append(scene);
	append(screen);
	append(shadow);
	append(rendererData);
	append(lights);
	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) {
		buffers[0]->RT_SetData(commandBuffer, &camera, sizeof(camera));
		buffers[1]->RT_SetData(commandBuffer, &scene, sizeof(scene));
		buffers[2]->RT_SetData(commandBuffer, &screen, sizeof(screen));
		buffers[3]->RT_SetData(commandBuffer, &shadow, sizeof(shadow));
		buffers[4]->RT_SetData(commandBuffer, &rendererData, sizeof(rendererData));
		lightBuffer->RT_SetData(commandBuffer, &lights, sizeof(lights));
		Renderer::BeginComputePass(commandBuffer, pass);
		Renderer::DispatchCompute(commandBuffer, pass, nullptr, { 1, 1, 1 });
		Renderer::EndComputePass(commandBuffer, pass);
	});
	const auto* mapped = static_cast<const uint8_t*>(m_Device->mapBuffer(output->GetHandle(), RHI::CpuAccessMode::Write));
	const std::vector<uint8_t> words(mapped, mapped + outputSize);
	m_Device->unmapBuffer(output->GetHandle());
	for (size_t offset = 0; offset < outputSize; offset += 4)
		ASSERT_EQ(std::memcmp(words.data() + offset, expected.data() + offset, 4), 0) << "word at byte " << offset;
}

} // namespace

} // namespace Vorna
