#include "Vorna/Platform/Vulkan/OffscreenSwapChain.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/FloorGrid.h"
#include "Vorna/Renderer/FloorGridRenderer.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/ImageView.h"
#include "Vorna/Renderer/VertexBuffer.h"
#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialPass.h"
#include "Vorna/Renderer/MeshDrawCommand.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/MeshVertexLayout.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/PipelineCompute.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"
#include "Vorna/Renderer/StorageBuffer.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/UniformBuffer.h"
#include "Vorna/Renderer/UniformBufferSet.h"

#include "Gpu/ImmediateRendererTest.h"
#include "Support/FakeAssetManager.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vorna {

namespace {

constexpr uint32_t TargetSize = 256;

// Render commands run at once on the test thread; frames advance through the application.
class RendererDrawGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	void TearDown() override
	{
		SceneRenderer::s_ErrorMaterial = nullptr;
		ImmediateRendererTest::TearDown();
	}

	static Ref<Shader> LoadShader(const char* key)
	{
		Ref<Shader> shader = Renderer::GetShaderLibrary()->GetShaderPack()->LoadShader(key);
		EXPECT_TRUE(shader) << key;
		return shader;
	}

	static Ref<Framebuffer> MakeFramebuffer(uint32_t width, uint32_t height, bool depth, const std::string& name, ImageFormat format = ImageFormat::RGBA)
	{
		FramebufferSpecification specification;
		specification.Width = width;
		specification.Height = height;
		specification.ClearColor[0] = 0.1f;
		specification.ClearColor[1] = 0.1f;
		specification.ClearColor[2] = 0.1f;
		specification.Attachments = { FramebufferTextureSpecification(format) };
		if (depth)
			specification.Attachments.emplace_back(ImageFormat::DEPTH32F);
		specification.Transfer = true;
		specification.DebugName = name;
		return Ref<Framebuffer>::Create(specification);
	}

	static Ref<Pipeline> MakeQuadPipeline(const Ref<Shader>& shader, const Ref<Framebuffer>& target)
	{
		PipelineSpecification specification;
		specification.Shader = shader;
		specification.TargetFramebuffer = target;
		specification.Layout = { { ShaderDataType::Float3, "a_Position" }, { ShaderDataType::Float2, "a_TexCoord" } };
		specification.BackfaceCulling = false;
		specification.DepthTest = false;
		specification.DepthWrite = false;
		specification.DebugName = "Quad";
		return Ref<Pipeline>::Create(specification);
	}

	static Ref<Pipeline> MakeMeshPipeline(const Ref<Shader>& shader, const Ref<Framebuffer>& target)
	{
		PipelineSpecification specification;
		specification.Shader = shader;
		specification.TargetFramebuffer = target;
		specification.Layout = MeshVertexLayout();
		specification.BackfaceCulling = false;
		specification.DebugName = "Mesh";
		return Ref<Pipeline>::Create(specification);
	}

	// A 2x2 texture: red, green / blue, white, sampled without filtering.
	static Ref<Texture2D> MakeChecker()
	{
		TextureSpecification specification;
		specification.Width = 2;
		specification.Height = 2;
		specification.GenerateMips = false;
		specification.SamplerFilter = TextureFilter::Nearest;
		specification.SamplerWrap = TextureWrap::Clamp;
		specification.DebugName = "Checker";
		uint32_t pixels[4] = { 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu };
		return Texture2D::Create(specification, Buffer(pixels, sizeof(pixels)));
	}

	// One texel of one colour (0xAABBGGRR).
	static Ref<Texture2D> MakeSolid(uint32_t color, const std::string& name)
	{
		TextureSpecification specification;
		specification.Width = 1;
		specification.Height = 1;
		specification.GenerateMips = false;
		specification.DebugName = name;
		return Texture2D::Create(specification, Buffer(&color, sizeof(color)));
	}

	// A square of two triangles over the middle of the target at depth 0.5.
	static Ref<MeshSource> MakeSquare()
	{
		std::vector<Vertex> vertices(4);
		const float corners[4][2] = { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } };
		for (uint32_t index = 0; index < 4; ++index)
		{
			vertices[index].Position = { corners[index][0], corners[index][1], 0.5f };
			vertices[index].Texcoord = { corners[index][0] + 0.5f, corners[index][1] + 0.5f };
		}
		return Ref<MeshSource>::Create(std::move(vertices), std::vector<Index>{ { 0, 1, 2 }, { 2, 3, 0 } }, glm::mat4(1.0f));
	}

	static void SetUniform(Material& material, const std::string& member, const glm::vec4& value)
	{
		// Reflected block members may carry the block's name in front.
		for (const auto& [blockName, block] : material.GetShader()->GetShaderBuffers())
			for (const auto& [name, uniform] : block.Uniforms)
				if (name == member || DescriptorSetManager::ShortName(name) == member)
					material.Set(name, value);
	}

};

std::filesystem::path ReferencePath()
{
	return TestSupport::TestsSourceDirectory() / "Gpu" / "References" / "TexturedQuadAndMesh.png";
}

} // namespace

// The textured quad fills the target, the indexed mesh covers its middle (pass offset 0.25 to the
// right), drawn through the error material: the read-back matches the committed picture.
TEST_F(RendererDrawGpuTest, QuadAndIndexedMeshMatchTheReferencePicture)
{
	const Ref<Framebuffer> target = MakeFramebuffer(TargetSize, TargetSize, true, "DrawTarget");
	const Ref<Shader> quadShader = LoadShader("Resources/Shaders/TestTexturedQuad.glsl");
	const Ref<Shader> meshShader = LoadShader("Resources/Shaders/TestMesh.glsl");
	ASSERT_TRUE(quadShader && meshShader);

	const Ref<Pipeline> quadPipeline = MakeQuadPipeline(quadShader, target);
	const Ref<Pipeline> meshPipeline = MakeMeshPipeline(meshShader, target);
	const Ref<MaterialPass> quadPass = Ref<MaterialPass>::Create(MaterialPassSpecification{ quadPipeline, "QuadPass" });
	quadPass->Bake();
	const Ref<Material> quadMaterial = Ref<Material>::Create(quadShader, "QuadMaterial");
	quadMaterial->Set("u_Texture", MakeChecker());
	quadMaterial->GetDescriptorSetManager().SetInput("u_Sampler", Renderer::GetPointSampler());
	SetUniform(*quadMaterial, "Tint", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));

	const Ref<UniformBufferSet> passOffset = Ref<UniformBufferSet>::Create(16u);
	const Ref<MaterialPass> meshPass = Ref<MaterialPass>::Create(MaterialPassSpecification{ meshPipeline, "MeshPass" });
	meshPass->SetInput("Pass", passOffset);
	ASSERT_TRUE(meshPass->Validate());
	meshPass->Bake();
	const Ref<Material> meshMaterial = Ref<Material>::Create(meshShader, "MeshMaterial");
	SetUniform(*meshMaterial, "Color", glm::vec4(0.0f, 0.5f, 1.0f, 1.0f));
	SceneRenderer::s_ErrorMaterial = Ref<MaterialAsset>::Create(meshMaterial);

	MeshDrawCommand command;
	command.MeshSource = MakeSquare();
	command.MaterialTable = Ref<MaterialTable>::Create(1u);
	// The vertex buffer holds the packed form: 28 bytes per vertex, tangent frame as a quaternion.
	EXPECT_EQ(command.MeshSource->GetVertexBuffer()->GetSize(), 4u * 28u);
	const Ref<RenderPass> renderPass = Ref<RenderPass>::Create(RenderPassSpecification{ target, "DrawPass" });
	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) {
		const glm::vec4 offset(0.25f, 0.0f, 0.0f, 0.0f);
		for (uint32_t frame = 0; frame < passOffset->GetFramesInFlight(); ++frame)
			passOffset->Get(frame)->RT_SetData(commandBuffer, &offset, sizeof(offset));
		Renderer::BeginRenderPass(commandBuffer, renderPass);
		Renderer::BindPipeline(commandBuffer, quadPass);
		Renderer::SubmitFullscreenQuad(commandBuffer, quadPipeline, quadMaterial);
		Renderer::BindPipeline(commandBuffer, meshPass);
		Renderer::RenderMesh(commandBuffer, meshPipeline, command);
		Renderer::EndRenderPass(commandBuffer);
	});
	EXPECT_EQ(Renderer::GetDrawcallCount(), 1u) << "only mesh draws are counted";

	const std::vector<uint8_t> pixels = ReadLevel(*target->GetImage(0), 0);
	ASSERT_EQ(pixels.size(), size_t(TargetSize) * TargetSize * 4);
	if (std::getenv("VORNA_WRITE_REFERENCE_IMAGES"))
		ASSERT_NE(stbi_write_png(ReferencePath().c_str(), TargetSize, TargetSize, 4, pixels.data(), TargetSize * 4), 0);
	int width = 0, height = 0, channels = 0;
	stbi_uc* reference = stbi_load(ReferencePath().c_str(), &width, &height, &channels, 4);
	ASSERT_TRUE(reference) << ReferencePath();
	ASSERT_EQ(width, int(TargetSize));
	ASSERT_EQ(height, int(TargetSize));
	size_t mismatches = 0;
	for (size_t index = 0; index < pixels.size(); ++index)
		mismatches += std::abs(int(pixels[index]) - int(reference[index])) > 2 ? 1 : 0;
	stbi_image_free(reference);
	EXPECT_EQ(mismatches, 0u);

	const std::string log = LogSinceStart();
	EXPECT_EQ(Count(log, "[Renderer] [Pipeline] Creating graphics pipeline: " + quadShader->GetName() + "\n"), 1u);
	EXPECT_EQ(Count(log, "[Renderer] [Pipeline] Creating graphics pipeline: " + meshShader->GetName() + "\n"), 1u);
}

// A dispatch writes a storage image that the next graphics pass samples; the command list moves
// the image from storage writes to sampling by itself, and the validation gate stays quiet.
TEST_F(RendererDrawGpuTest, ComputeWritesAnImageTheNextPassSamples)
{
	constexpr uint32_t Size = 64;
	ImageSpecification imageSpecification;
	imageSpecification.DebugName = "ComputeTarget";
	imageSpecification.Width = Size;
	imageSpecification.Height = Size;
	imageSpecification.Usage = ImageUsage::Storage;
	const Ref<Image2D> written = Image2D::Create(imageSpecification);
	written->Invalidate();

	const Ref<PipelineCompute> computePipeline = Ref<PipelineCompute>::Create(LoadShader("Resources/Shaders/TestComputeWrite.glsl"));
	ASSERT_TRUE(computePipeline->GetHandle());
	const Ref<ComputePass> computePass = Ref<ComputePass>::Create(ComputePassSpecification{ computePipeline, "WritePass" });
	computePass->SetInput("o_Image", written);
	ASSERT_TRUE(computePass->Validate());
	computePass->Bake();

	const Ref<Framebuffer> target = MakeFramebuffer(Size, Size, false, "SampleTarget");
	const Ref<Shader> quadShader = LoadShader("Resources/Shaders/TestTexturedQuad.glsl");
	const Ref<Pipeline> quadPipeline = MakeQuadPipeline(quadShader, target);
	const Ref<MaterialPass> quadPass = Ref<MaterialPass>::Create(MaterialPassSpecification{ quadPipeline, "SamplePass" });
	quadPass->Bake();
	const Ref<Material> material = Ref<Material>::Create(quadShader, "");
	material->Set("u_Texture", Ref<ImageView>::Create(ImageViewSpecification{ written }));
	SetUniform(*material, "Tint", glm::vec4(1.0f));
	const Ref<RenderPass> renderPass = Ref<RenderPass>::Create(RenderPassSpecification{ target, "SamplePass" });

	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) {
		Renderer::BeginComputePass(commandBuffer, computePass);
		Renderer::DispatchCompute(commandBuffer, computePass, nullptr, { Size / 8, Size / 8, 1 });
		Renderer::EndComputePass(commandBuffer, computePass);
		Renderer::BeginRenderPass(commandBuffer, renderPass);
		Renderer::BindPipeline(commandBuffer, quadPass);
		Renderer::SubmitFullscreenQuad(commandBuffer, quadPipeline, material);
		Renderer::EndRenderPass(commandBuffer);
	});

	const std::vector<uint8_t> pixels = ReadLevel(*target->GetImage(0), 0);
	ASSERT_EQ(pixels.size(), size_t(Size) * Size * 4);
	for (const auto [x, y] : { std::pair{ 0u, 0u }, std::pair{ 63u, 0u }, std::pair{ 10u, 40u }, std::pair{ 63u, 63u } })
	{
		const uint8_t* texel = &pixels[(size_t(y) * Size + x) * 4];
		EXPECT_NEAR(texel[0], x, 2) << x << "," << y;
		EXPECT_NEAR(texel[1], y, 2) << x << "," << y;
		EXPECT_NEAR(texel[2], 128, 2);
		EXPECT_EQ(texel[3], 255);
	}
}

// A pass samples another framebuffer's image; resizing that framebuffer re-creates the image, and
// the pass rebakes once for it, whatever frames follow.
TEST_F(RendererDrawGpuTest, AResizedInputImageRebakesThePassOnce)
{
	const Ref<Framebuffer> source = MakeFramebuffer(32, 32, false, "Source");
	const Ref<Framebuffer> target = MakeFramebuffer(32, 32, true, "Target");
	const Ref<Shader> meshShader = LoadShader("Resources/Shaders/TestMesh.glsl");
	const Ref<Pipeline> pipeline = MakeMeshPipeline(meshShader, target);
	const Ref<MaterialPass> pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ pipeline, "ResizePass" });
	pass->SetInput("Pass", Ref<UniformBufferSet>::Create(16u));
	pass->SetInput("u_PassImage", source->GetImage(0));
	ASSERT_TRUE(pass->Validate());
	pass->Bake();
	const Ref<RenderPass> renderPass = Ref<RenderPass>::Create(RenderPassSpecification{ target, "ResizeTarget" });
	const Ref<Material> material = Ref<Material>::Create(meshShader, "ResizeMaterial");
	MeshDrawCommand command;
	command.MeshSource = MakeSquare();

	auto frames = [&](uint32_t count) {
		for (uint32_t frame = 0; frame < count; ++frame)
		{
			m_Application->SubmitFrame(true);
			Record([&](const Ref<RenderCommandBuffer>& commandBuffer) {
				Renderer::BeginRenderPass(commandBuffer, renderPass);
				Renderer::BindPipeline(commandBuffer, pass);
				Renderer::RenderMesh(commandBuffer, pipeline, command, material, -1);
				Renderer::EndRenderPass(commandBuffer);
			});
			EXPECT_EQ(Renderer::GetDrawcallCount(), 1u);
		}
	};
	frames(3);
	const std::string line = "DescriptorSetManager::InvalidateAndUpdate (ResizePass) - updating ";
	EXPECT_EQ(Count(LogSinceStart(), line), 0u) << "baked up front: nothing to update";

	RHI::ITexture* before = source->GetImage(0)->GetHandle().Get();
	const RHI::BindingSetHandle imageSetBefore = pass->GetDescriptorSetManager().GetBindingSets(0).at(2);
	source->Resize(48, 48);
	ASSERT_NE(source->GetImage(0)->GetHandle().Get(), before) << "the resize re-creates the image";
	m_LogStart = TestSupport::ReadLogFile("VORNA.log").size();
	frames(6);
	const std::string log = LogSinceStart();
	EXPECT_EQ(Count(log, line), 1u) << log;
	EXPECT_EQ(Count(log, line + "1 descriptors (frameIndex="), 1u);
	EXPECT_NE(pass->GetDescriptorSetManager().GetBindingSets(0).at(2), imageSetBefore.Get()) << "the next frame binds the new image's set";
}

// A material checks its inputs once and is then up to date; a re-created image is still noticed
// (and rebaked for once), while setting the same object again changes nothing.
TEST_F(RendererDrawGpuTest, AMaterialRebakesOnceWhenItsImageIsRecreated)
{
	const Ref<Material> material = Ref<Material>::Create(LoadShader("Resources/Shaders/TestTexturedQuad.glsl"), "ImageMaterial");
	ImageSpecification specification;
	specification.DebugName = "MaterialImage";
	specification.Width = 8;
	specification.Height = 8;
	const Ref<Image2D> image = Image2D::Create(specification);
	image->Invalidate();
	const Ref<ImageView> view = Ref<ImageView>::Create(ImageViewSpecification{ image });
	material->Set("u_Texture", view);
	const std::string line = "DescriptorSetManager::InvalidateAndUpdate (ImageMaterial) - updating 1 descriptors";
	auto updates = [&] { return Count(LogSinceStart(), line); };

	material->Prepare();
	EXPECT_EQ(updates(), 1u) << "the first use bakes";
	EXPECT_EQ(material->GetDescriptorSetManager().GetUpdateState(), DescriptorSetManager::UpdateState::UpToDate);
	const RHI::BindingSetHandle first = material->GetBindingSet(0);
	ASSERT_TRUE(first);
	material->Prepare();
	material->Set("u_Texture", view);
	material->Prepare();
	EXPECT_EQ(updates(), 1u) << "nothing changed, and the same object again is no change";
	EXPECT_EQ(material->GetBindingSet(0).Get(), first.Get());

	image->Resize(16, 16);
	view->Invalidate();
	material->Prepare();
	material->Prepare();
	EXPECT_EQ(updates(), 2u) << "the re-created image, once";
	EXPECT_NE(material->GetBindingSet(0).Get(), first.Get());
}

// A pipeline drawing into a framebuffer other than its target makes one pipeline for it and keeps
// that framebuffer: a later framebuffer can never meet the cached pipeline at a recycled address.
TEST_F(RendererDrawGpuTest, OtherFramebuffersGetTheirOwnPipelines)
{
	const Ref<Framebuffer> target = MakeFramebuffer(16, 16, false, "Main");
	const Ref<Pipeline> pipeline = MakeQuadPipeline(LoadShader("Resources/Shaders/TestTexturedQuad.glsl"), target);
	EXPECT_EQ(pipeline->GetHandleForFramebuffer(target->GetHandle()).Get(), pipeline->GetHandle());
	EXPECT_EQ(pipeline->GetCachedPipelineCount(), 0u);

	RHI::GraphicsPipelineHandle first;
	RHI::IFramebuffer* firstAddress = nullptr;
	{
		const Ref<Framebuffer> other = MakeFramebuffer(16, 16, false, "Other");
		first = pipeline->GetHandleForFramebuffer(other->GetHandle());
		firstAddress = other->GetHandle();
		EXPECT_EQ(pipeline->GetHandleForFramebuffer(other->GetHandle()).Get(), first.Get());
		EXPECT_EQ(pipeline->GetCachedPipelineCount(), 1u);
	}
	// The cache holds the first framebuffer, so a new one cannot take its address.
	const Ref<Framebuffer> later = MakeFramebuffer(16, 16, false, "Later");
	EXPECT_NE(later->GetHandle(), firstAddress);
	EXPECT_NE(pipeline->GetHandleForFramebuffer(later->GetHandle()).Get(), first.Get());
	EXPECT_EQ(pipeline->GetCachedPipelineCount(), 2u);
	pipeline->Invalidate();
	EXPECT_EQ(pipeline->GetCachedPipelineCount(), 0u);
}

// One sized vertex buffer rewritten by every frame's render commands while frames are recorded
// ahead and run with more frames than are in flight: each frame's target shows the colour that
// frame wrote, never a later frame's (a write waits for the GPU's last read of the buffer).
TEST_F(RendererDrawGpuTest, ASizedVertexBufferRewrittenEveryFrameDrawsEachFramesVertices)
{
	struct GeometryVertex
	{
		glm::vec3 Position;
		glm::vec4 Color;
	};
	EXPECT_EQ(Renderer::GetConfig().FramesInFlight, 3u) << "the default three frames in flight";
	const uint32_t frames = Renderer::GetConfig().FramesInFlight + 2;
	std::vector<Ref<Framebuffer>> targets;
	std::vector<Ref<RenderPass>> renderPasses;
	for (uint32_t frame = 0; frame < frames; ++frame)
	{
		targets.push_back(MakeFramebuffer(4, 4, false, "FrameTarget" + std::to_string(frame)));
		renderPasses.push_back(Ref<RenderPass>::Create(RenderPassSpecification{ targets.back(), "Frame" + std::to_string(frame) }));
	}
	const Ref<Shader> shader = LoadShader("Resources/Shaders/TestGeometry.glsl");
	ASSERT_TRUE(shader);
	PipelineSpecification specification;
	specification.Shader = shader;
	specification.TargetFramebuffer = targets.front();
	specification.Layout = { { ShaderDataType::Float3, "a_Position" }, { ShaderDataType::Float4, "a_Color" } };
	specification.BackfaceCulling = false;
	specification.DepthTest = false;
	specification.DepthWrite = false;
	specification.DebugName = "Geometry";
	const Ref<Pipeline> pipeline = Ref<Pipeline>::Create(specification);
	const Ref<MaterialPass> pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ pipeline, "GeometryPass" });
	pass->Bake();
	const Ref<Material> material = Ref<Material>::Create(shader, "GeometryMaterial");
	const Ref<VertexBuffer> vertexBuffer = Ref<VertexBuffer>::Create(uint64_t(4 * sizeof(GeometryVertex)));
	uint32_t indices[6] = { 0, 1, 2, 2, 3, 0 };
	const Ref<IndexBuffer> indexBuffer = Ref<IndexBuffer>::Create(Buffer(indices, sizeof(indices)));
	auto shadeOf = [&](uint32_t frame) { return float(frame + 1) / float(frames + 1); };

	Renderer::EndImmediateSubmission();
	const Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(0u, false, "FramesAhead");
	std::vector<uint32_t> frameIndices;
	for (uint32_t frame = 0; frame < frames; ++frame)
	{
		m_Application->SubmitFrame(true);
		frameIndices.push_back(Renderer::GetCurrentFrameIndex());
		const glm::vec4 color(shadeOf(frame), 0.0f, 1.0f - shadeOf(frame), 1.0f);
		const std::array<GeometryVertex, 4> vertices = { { { { -1.0f, -1.0f, 0.0f }, color },
															{ { 1.0f, -1.0f, 0.0f }, color },
															{ { 1.0f, 1.0f, 0.0f }, color },
															{ { -1.0f, 1.0f, 0.0f }, color } } };
		Renderer::Submit([vertexBuffer, vertices] { vertexBuffer->SetData(vertices.data(), sizeof(vertices)); });
		commandBuffer->Begin();
		Renderer::BeginRenderPass(commandBuffer, renderPasses[frame]);
		Renderer::BindPipeline(commandBuffer, pass);
		Renderer::RenderGeometry(commandBuffer, pipeline, material, vertexBuffer, indexBuffer, glm::mat4(1.0f), 6);
		Renderer::EndRenderPass(commandBuffer);
		commandBuffer->End();
		commandBuffer->Submit();
	}
	m_Application->SubmitFrame(true);
	Renderer::BeginImmediateSubmission();
	Finish();
	EXPECT_NE(frameIndices[0], frameIndices[1]) << "the frames go round the slots";

	for (uint32_t frame = 0; frame < frames; ++frame)
	{
		const std::vector<uint8_t> pixels = ReadLevel(*targets[frame]->GetImage(0), 0);
		ASSERT_EQ(pixels.size(), size_t(4 * 4 * 4));
		const int red = int(std::lround(shadeOf(frame) * 255.0f));
		for (size_t texel = 0; texel < 16; ++texel)
		{
			EXPECT_NEAR(pixels[texel * 4 + 0], red, 1) << "frame " << frame << " texel " << texel;
			EXPECT_NEAR(pixels[texel * 4 + 2], 255 - red, 1) << "frame " << frame << " texel " << texel;
		}
	}
}

// The swap-chain pass draws into the offscreen chain's acquired image: with clear, a material
// quad over the left half leaves the right half transparent black; without an acquired image the
// pass and its draw record nothing (and the marker scopes stay balanced for the validation gate).
TEST_F(RendererDrawGpuTest, TheSwapchainPassDrawsIntoTheAcquiredImage)
{
	auto* chain = dynamic_cast<OffscreenSwapChain*>(m_Application->GetWindow()->GetSwapChain());
	ASSERT_NE(chain, nullptr);
	const uint32_t width = chain->GetWidth();
	const uint32_t height = chain->GetHeight();
	const Ref<Shader> shader = LoadShader("Resources/Shaders/TestMaterial.glsl");
	const Ref<Pipeline> pipeline = MakeQuadPipeline(shader, MakeFramebuffer(width, height, false, "PipelineTarget"));
	const Ref<Material> material = Ref<Material>::Create(shader, "SwapchainMaterial");
	material->Set("u_Uniforms.Color", glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
	material->Set("u_Uniforms.Offset", glm::vec2(-1.0f, 0.0f)); // the quad covers x -2 to 0: the left half
	auto pass = [&](const Ref<RenderCommandBuffer>& commandBuffer) {
		Renderer::BeginSwapchainRenderPass(commandBuffer, pipeline, true);
		Renderer::SubmitFullscreenQuad(commandBuffer, pipeline, material);
		Renderer::EndRenderPass(commandBuffer);
	};

	ASSERT_TRUE(chain->BeginFrame());
	const uint32_t image = chain->GetCurrentBackBufferIndex();
	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) {
		// White first, so the pass's own clear shows.
		RHI::utils::ClearColorAttachment(commandBuffer->GetActiveCommandList(), chain->GetCurrentFramebuffer(), 0, { 1.0f, 1.0f, 1.0f, 1.0f });
		pass(commandBuffer);
	});
	chain->Present();
	const std::vector<uint8_t> pixels = chain->ReadBack(image);
	ASSERT_EQ(pixels.size(), size_t(width) * height * 4);
	auto texel = [&](uint32_t x, uint32_t y) { return &pixels[(size_t(y) * width + x) * 4]; };
	for (const auto& [x, y] : { std::pair{ 0u, 0u }, std::pair{ width / 2 - 1, height - 1 } })
	{
		EXPECT_NEAR(texel(x, y)[0], 51, 1) << x << "," << y;
		EXPECT_NEAR(texel(x, y)[1], 102, 1) << x << "," << y;
		EXPECT_NEAR(texel(x, y)[2], 153, 1) << x << "," << y;
		EXPECT_EQ(texel(x, y)[3], 255) << x << "," << y;
	}
	for (const auto& [x, y] : { std::pair{ width / 2, 0u }, std::pair{ width - 1, height - 1 } })
	{
		for (uint32_t channel = 0; channel < 4; ++channel)
			EXPECT_EQ(texel(x, y)[channel], 0) << "cleared to transparent black at " << x << "," << y;
	}
	EXPECT_EQ(pipeline->GetCachedPipelineCount(), 1u) << "one pipeline made for the chain's framebuffer";

	ASSERT_EQ(chain->GetCurrentFramebuffer(), nullptr) << "no image is acquired after Present";
	Record(pass);
	EXPECT_EQ(chain->ReadBack(image), pixels) << "nothing was drawn or cleared";
}

// The floor grid seen from 10 m straight above, 10 pixels to the metre: pixel column 127 + 10k
// lies on the line x = k. Lines and axes show over the cleared target, the cells between them stay
// clear, and a changed setting shows in the next draw.
TEST_F(RendererDrawGpuTest, TheFloorGridDrawsItsLinesOverTheTarget)
{
	const Ref<Framebuffer> target = MakeFramebuffer(TargetSize, TargetSize, true, "GridTarget");
	const Ref<UniformBufferSet> cameraBuffer = Ref<UniformBufferSet>::Create(uint32_t(sizeof(FloorGridCamera)));
	const Ref<FloorGridRenderer> backend = Ref<FloorGridRenderer>::Create(target, cameraBuffer);
	FloorGrid grid;
	grid.Init(backend);

	// Reversed depth: the near plane maps to 1. Half the view is 12.8 m wide at the floor; the
	// camera sits 5 cm off the origin so lines fall on pixel centres.
	const glm::vec3 eye(0.05f, 10.0f, 0.05f);
	const glm::mat4 projection = glm::perspectiveRH_ZO(2.0f * std::atan(1.28f), 1.0f, 100.0f, 0.1f);
	const glm::mat4 view = glm::lookAtRH(eye, eye - glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
	const FloorGridCamera camera = FloorGridCamera::FromViewProjection(projection * view);
	auto draw = [&] {
		Record([&](const Ref<RenderCommandBuffer>& commandBuffer) {
			for (uint32_t frame = 0; frame < cameraBuffer->GetFramesInFlight(); ++frame)
				cameraBuffer->Get(frame)->RT_SetData(commandBuffer, &camera, sizeof(camera));
			backend->SetCommandBuffer(commandBuffer);
			grid.Render();
			backend->SetCommandBuffer(nullptr);
		});
		return ReadLevel(*target->GetImage(0), 0);
	};

	// Row 73 is between two lines along z whichever way the viewport flips rows.
	constexpr uint32_t Row = 73;
	auto texel = [](const std::vector<uint8_t>& pixels, uint32_t column) { return &pixels[(size_t(Row) * TargetSize + column) * 4]; };
	const std::vector<uint8_t> pixels = draw();
	ASSERT_EQ(pixels.size(), size_t(TargetSize) * TargetSize * 4);
	for (const uint32_t column : { 132u, 162u, 92u }) // x = 0.5, 3.5, -3.5: inside cells
	{
		for (uint32_t channel = 0; channel < 3; ++channel)
			EXPECT_NEAR(texel(pixels, column)[channel], 26, 1) << "cell at column " << column;
	}
	for (const uint32_t column : { 157u, 97u, 227u }) // x = 3, -3 and the major line at 10
	{
		const uint8_t* line = texel(pixels, column);
		EXPECT_GT(line[0], 60) << "line at column " << column;
		EXPECT_GT(line[1], 60) << "line at column " << column;
	}
	const uint8_t* axis = texel(pixels, 127); // x = 0: the Z axis
	EXPECT_GT(axis[2], axis[0] + 60) << "the Z axis is blue";

	grid.ZAxisColor = { 0.0f, 1.0f, 0.0f, 1.0f };
	const std::vector<uint8_t> changed = draw();
	const uint8_t* greenAxis = texel(changed, 127);
	EXPECT_GT(greenAxis[1], 200);
	EXPECT_LT(greenAxis[2], 60);

	EXPECT_EQ(Count(LogSinceStart(), "[Renderer] [Pipeline] Creating graphics pipeline: FloorGrid\n"), 1u);
}

// A material's colour member fills a half-float target through a pass with nothing in sets 1 to 3.
TEST_F(RendererDrawGpuTest, AMaterialColourFillsTheTarget)
{
	const Ref<Framebuffer> target = MakeFramebuffer(4, 4, false, "ColourTarget", ImageFormat::RGBA16F);
	const Ref<Shader> shader = LoadShader("Resources/Shaders/TestMaterial.glsl");
	ASSERT_TRUE(shader);
	const Ref<Pipeline> pipeline = MakeQuadPipeline(shader, target);
	const Ref<MaterialPass> pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ pipeline, "ColourPass" });
	EXPECT_TRUE(pass->Validate());
	pass->Bake();
	EXPECT_FALSE(pass->HasDescriptorSets());
	EXPECT_EQ(pass->GetFirstSetIndex(), 0xFFFFFFFFu);

	const Ref<Material> material = Ref<Material>::Create(shader, "ColourMaterial");
	EXPECT_EQ(material->GetTexture2D("u_Texture"), Renderer::GetWhiteTexture()) << "an input never set holds the white texture";
	material->Set("u_Uniforms.Color", glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
	const Ref<RenderPass> renderPass = Ref<RenderPass>::Create(RenderPassSpecification{ target, "ColourPass" });
	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) {
		Renderer::BeginRenderPass(commandBuffer, renderPass);
		Renderer::BindPipeline(commandBuffer, pass);
		Renderer::SubmitFullscreenQuad(commandBuffer, pipeline, material);
		Renderer::EndRenderPass(commandBuffer);
	});

	const std::vector<uint8_t> bytes = ReadLevel(*target->GetImage(0), 0);
	ASSERT_EQ(bytes.size(), size_t(4 * 4 * 8));
	const float expected[4] = { 0.2f, 0.4f, 0.6f, 1.0f };
	for (size_t texel = 0; texel < 16; ++texel)
	{
		for (size_t channel = 0; channel < 4; ++channel)
		{
			uint16_t half = 0;
			std::memcpy(&half, &bytes[texel * 8 + channel * 2], 2);
			EXPECT_NEAR(glm::unpackHalf1x16(half), expected[channel], 1e-3) << "texel " << texel << " channel " << channel;
		}
	}
}

// A set-0 texture bound again between frames shows in the next frame; the same texture again
// rebuilds nothing. A setter called after a draw was recorded but before it ran reaches only the
// draws recorded after it.
TEST_F(RendererDrawGpuTest, SetZeroTexturesFollowTheirSettersFromTheNextRecordedDraw)
{
	const Ref<Framebuffer> first = MakeFramebuffer(4, 4, false, "FirstTarget");
	const Ref<Framebuffer> second = MakeFramebuffer(4, 4, false, "SecondTarget");
	const Ref<Shader> shader = LoadShader("Resources/Shaders/TestMaterial.glsl");
	const Ref<Pipeline> pipeline = MakeQuadPipeline(shader, first);
	const Ref<MaterialPass> pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ pipeline, "TexturePass" });
	pass->Bake();
	const Ref<Material> material = Ref<Material>::Create(shader, "TextureMaterial");
	material->Set("u_Uniforms.Color", glm::vec4(1.0f));
	const Ref<Texture2D> red = MakeSolid(0xFF0000FFu, "Red");
	const Ref<Texture2D> blue = MakeSolid(0xFFFF0000u, "Blue");
	const Ref<RenderPass> firstPass = Ref<RenderPass>::Create(RenderPassSpecification{ first, "First" });
	const Ref<RenderPass> secondPass = Ref<RenderPass>::Create(RenderPassSpecification{ second, "Second" });
	auto draw = [&](const Ref<RenderCommandBuffer>& commandBuffer, const Ref<RenderPass>& renderPass) {
		Renderer::BeginRenderPass(commandBuffer, renderPass);
		Renderer::BindPipeline(commandBuffer, pass);
		Renderer::SubmitFullscreenQuad(commandBuffer, pipeline, material);
		Renderer::EndRenderPass(commandBuffer);
	};
	auto frame = [&](const Ref<Texture2D>& texture) {
		m_Application->SubmitFrame(true);
		material->Set("u_Texture", texture);
		Record([&](const Ref<RenderCommandBuffer>& commandBuffer) { draw(commandBuffer, firstPass); });
		return ReadLevel(*first->GetImage(0), 0);
	};
	const std::string line = "DescriptorSetManager::InvalidateAndUpdate (TextureMaterial)";

	EXPECT_EQ(frame(red)[0], 255);
	const std::vector<uint8_t> blueFrame = frame(blue);
	EXPECT_EQ(blueFrame[0], 0);
	EXPECT_EQ(blueFrame[2], 255);
	const size_t updates = Count(LogSinceStart(), line);
	EXPECT_EQ(frame(blue)[2], 255);
	EXPECT_EQ(Count(LogSinceStart(), line), updates) << "the same texture again rebuilds nothing";

	// Recorded now, run later: the first draw keeps red although blue is set before it runs.
	material->Set("u_Texture", red);
	material->Set("u_Uniforms.Color", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
	Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(1u, false, "Deferred");
	commandBuffer->RT_Begin();
	Renderer::EndImmediateSubmission();
	draw(commandBuffer, firstPass);
	material->Set("u_Texture", blue);
	material->Set("u_Uniforms.Color", glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
	draw(commandBuffer, secondPass);
	Renderer::BeginImmediateSubmission();
	Renderer::GetRenderCommandQueue().Execute();
	commandBuffer->RT_End();
	commandBuffer->RT_Submit();
	Finish();
	const std::vector<uint8_t> kept = ReadLevel(*first->GetImage(0), 0);
	const std::vector<uint8_t> changed = ReadLevel(*second->GetImage(0), 0);
	EXPECT_EQ(kept[0], 255) << "red, white: as recorded";
	EXPECT_EQ(kept[2], 0);
	EXPECT_EQ(changed[0], 0) << "blue, blue: the later setters";
	EXPECT_EQ(changed[2], 255);
}

// A pass whose declared buffer is set to nothing fails its bake after naming the first problem; an
// undeclared input name is a warning and changes nothing; declared names stay valid before and
// after binding.
TEST_F(RendererDrawGpuTest, MaterialPassInputsAreCheckedByName)
{
	const Ref<Framebuffer> target = MakeFramebuffer(4, 4, true, "PassTarget");
	const Ref<Pipeline> pipeline = MakeMeshPipeline(LoadShader("Resources/Shaders/TestMesh.glsl"), target);
	const Ref<MaterialPass> pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ pipeline, "Unbound" });
	EXPECT_TRUE(pass->IsInputValid("Pass"));
	EXPECT_TRUE(pass->IsInputValid("u_PassImage"));
	EXPECT_FALSE(pass->IsInputValid("Nope"));
	ASSERT_TRUE(pass->GetInputDeclaration("Pass"));
	EXPECT_EQ(pass->GetInputDeclaration("Pass")->Set, 1u);
	EXPECT_EQ(pass->GetFirstSetIndex(), 1u);

	const Ref<UniformBufferSet> buffers = Ref<UniformBufferSet>::Create(16u);
	pass->SetInput("Nope", buffers);
	pass->SetInput("Pass", Ref<UniformBufferSet>());
	pass->Bake();
	EXPECT_FALSE(pass->HasDescriptorSets());
	const std::string log = LogSinceStart();
	const size_t warning = log.find("[warning] VORNA: [Renderer] [MaterialPass (Unbound)] Input Nope not found");
	const size_t first = log.find("[MaterialPass (Unbound)] Resource is null! Pass (1.0)");
	const size_t failed = log.find("[MaterialPass] Bake - Validate failed! Unbound");
	EXPECT_NE(warning, std::string::npos) << log;
	ASSERT_NE(first, std::string::npos) << log;
	ASSERT_NE(failed, std::string::npos) << log;
	EXPECT_LT(first, failed);

	pass->SetInput("Pass", buffers);
	EXPECT_TRUE(pass->Validate());
	pass->Bake();
	EXPECT_TRUE(pass->HasDescriptorSets());
	EXPECT_TRUE(pass->IsInputValid("Pass"));
	EXPECT_FALSE(pass->IsInputValid("Nope"));
}

// Uniform and storage buffers a material and a pass never set hold the renderer's zero buffers:
// both validate, bake and draw, and the shader reads zeros from every one of them.
TEST_F(RendererDrawGpuTest, UnsetBufferInputsReadZeros)
{
	const Ref<Framebuffer> target = MakeFramebuffer(4, 4, false, "ZeroTarget");
	const Ref<Shader> shader = LoadShader("Resources/Shaders/TestZeroBuffers.glsl");
	ASSERT_TRUE(shader);
	const Ref<Pipeline> pipeline = MakeQuadPipeline(shader, target);
	const Ref<MaterialPass> pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ pipeline, "ZeroPass" });
	ASSERT_TRUE(pass->Validate()) << "unset buffers are not an error";
	pass->Bake();
	EXPECT_TRUE(pass->HasDescriptorSets());
	const Ref<Material> material = Ref<Material>::Create(shader, "ZeroMaterial");

	const DescriptorSetManager::InputTable& passInputs = pass->GetDescriptorSetManager().GetInputs();
	EXPECT_EQ(passInputs.at(1).at(0).Resources.at(0).Raw(), static_cast<RefCounted*>(Renderer::GetZeroUniformBuffer().Raw()));
	EXPECT_EQ(passInputs.at(1).at(1).Resources.at(0).Raw(), static_cast<RefCounted*>(Renderer::GetZeroStorageBuffer().Raw()));
	EXPECT_EQ(material->GetDescriptorSetManager().GetInputs().at(0).at(0).Resources.at(0).Raw(), static_cast<RefCounted*>(Renderer::GetZeroUniformBuffer().Raw()));

	const Ref<RenderPass> renderPass = Ref<RenderPass>::Create(RenderPassSpecification{ target, "ZeroPass" });
	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) {
		Renderer::BeginRenderPass(commandBuffer, renderPass);
		Renderer::BindPipeline(commandBuffer, pass);
		Renderer::SubmitFullscreenQuad(commandBuffer, pipeline, material);
		Renderer::EndRenderPass(commandBuffer);
	});
	const std::vector<uint8_t> pixels = ReadLevel(*target->GetImage(0), 0);
	ASSERT_EQ(pixels.size(), size_t(4 * 4 * 4));
	for (size_t texel = 0; texel < 16; ++texel)
	{
		EXPECT_NEAR(pixels[texel * 4 + 0], 64, 1) << "texel " << texel;
		EXPECT_NEAR(pixels[texel * 4 + 1], 128, 1) << "texel " << texel;
		EXPECT_NEAR(pixels[texel * 4 + 2], 191, 1) << "texel " << texel;
		EXPECT_EQ(pixels[texel * 4 + 3], 255) << "texel " << texel;
	}
	EXPECT_EQ(Count(LogSinceStart(), "Validate failed"), 0u);
}

// A material asset's maps start white; a texture asset becomes the albedo map through an sRGB view,
// and setting 0 brings back the white texture in its own format.
TEST_F(RendererDrawGpuTest, MaterialAssetMapsBindTexturesAndWhite)
{
	const Ref<MaterialAsset> asset = Ref<MaterialAsset>::Create(false);
	ASSERT_TRUE(asset->GetMaterial()->GetShader());
	for (const Ref<Texture2D>& map : { asset->GetAlbedoMap(), asset->GetNormalMap(), asset->GetMetalnessMap(), asset->GetRoughnessMap() })
		EXPECT_EQ(map, Renderer::GetWhiteTexture());

	const Ref<TestSupport::FakeAssetManager> manager = Ref<TestSupport::FakeAssetManager>::Create();
	Project::SetActiveState(Ref<Project>::Create(), manager);
	const Ref<Texture2D> texture = MakeSolid(0xFF336699u, "Albedo");
	texture->Handle = AssetHandle(77);
	manager->AddMemoryOnlyAsset(texture);
	const DescriptorSetManager& inputs = asset->GetMaterial()->GetDescriptorSetManager();
	const RenderInputDeclaration* albedo = inputs.GetInputDeclaration(s_AlbedoMapUniform);
	ASSERT_TRUE(albedo);
	auto albedoFormat = [&] { return inputs.GetInputs().at(0).at(albedo->Binding).Format; };

	asset->SetAlbedoMap(texture->Handle);
	EXPECT_EQ(asset->GetAlbedoMap(), texture);
	EXPECT_EQ(albedoFormat(), RHI::Format::SRGBA8_UNORM);
	asset->GetMaterial()->Prepare();
	EXPECT_TRUE(asset->GetMaterial()->GetBindingSet(0)) << "the sRGB view of the texture binds";

	asset->SetAlbedoMap(AssetHandle(0));
	EXPECT_EQ(asset->GetAlbedoMap(), Renderer::GetWhiteTexture());
	EXPECT_EQ(albedoFormat(), RHI::Format::UNKNOWN);
	Project::SetActiveState(nullptr, nullptr);
}

} // namespace Vorna
