#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/RendererDefaultResources.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/VertexBuffer.h"

#include "Gpu/ImmediateRendererTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Vorna {

namespace {

using TestSupport::CountOccurrences;

// The application with the fonts' switch on, as the editor starts: the renderer makes its full set
// of default resources in Init.
class RendererDefaultsGpuTest : public TestSupport::GpuApplicationTest
{
protected:
	void SetUp() override
	{
		Log::Init();
		Log::SetTagDetails("Renderer", { true, Log::Level::Trace });
		ApplicationSpecification specification = TestSupport::HeadlessApplicationSpecification();
		RendererAPI::SetAPI(RendererAPIType::Vulkan);
		specification.InitFonts = true;
		specification.RenderConfig.ShaderPackPath = BuiltShaderPackPath().string();
		// The test program has no engine root of its own: the renderer's files are found relative
		// to the working folder, the editor's engine root.
		m_WorkingDirectory = std::filesystem::current_path();
		std::filesystem::current_path(BuiltShaderPackPath().parent_path().parent_path());
		m_Application = std::make_unique<Application>(specification);
		ASSERT_NE(Application::GetGraphicsDeviceManager(), nullptr);
		m_Device = Application::GetGraphicsDeviceManager()->GetDevice();
	}
	void TearDown() override
	{
		GpuApplicationTest::TearDown();
		std::filesystem::current_path(m_WorkingDirectory);
	}

	std::filesystem::path m_WorkingDirectory;
};

} // namespace

TEST_F(RendererDefaultsGpuTest, InitMakesTheDefaultResources)
{
	Renderer::GetRenderCommandQueue().Execute();
	Finish();
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	for (const char* macro : { "__VN_REFLECTION_OCCLUSION_METHOD", "__VN_AO_METHOD", "__VN_GTAO_COMPUTE_BENT_NORMALS" })
		EXPECT_EQ(CountOccurrences(log, std::string("No shaders with ") + macro + " macro found"), 1u) << macro;
	EXPECT_EQ(CountOccurrences(log, "Creating TextureCube (LIVE REFS=1)"), 1u);
	EXPECT_EQ(CountOccurrences(log, "[Renderer] [PipelineCompute] Creating compute pipeline: LinearSample\n"), 1u) << "the BRDF table's mips";

	// One error line for every engine shader the pack does not hold yet, and no more.
	const Ref<ShaderPack> pack = Renderer::GetShaderLibrary()->GetShaderPack();
	ASSERT_TRUE(pack);
	size_t missing = 0;
	for (const char* path : Utils::RendererShaderPaths())
	{
		const bool held = pack->Contains(path);
		missing += held ? 0 : 1;
		EXPECT_EQ(CountOccurrences(log, std::string("Shader '") + path + "' is not in the shader pack"), held ? 0u : 1u) << path;
	}
	EXPECT_GT(missing, 0u);
	EXPECT_LT(missing, Utils::RendererShaderCount);
	EXPECT_TRUE(Renderer::GetShaderLibrary()->GetShaders().contains("EnvironmentMipFilter"));

	for (const Ref<Texture2D>& texture : { Renderer::GetWhiteTexture(), Renderer::GetBlackTexture(), Renderer::GetBRDFLutTexture(), Renderer::GetLTCMatTexture(),
			 Renderer::GetLTCAmpTexture(), Renderer::GetHilbertLut() })
	{
		ASSERT_TRUE(texture);
		EXPECT_TRUE(texture->GetHandle());
	}
	EXPECT_FALSE(Renderer::GetBRDFLutTexture()->UsesErrorTexture()) << "the build writes BRDF_LUT.png";
	EXPECT_EQ(Renderer::GetBRDFLutTexture()->GetWidth(), 256u);
	EXPECT_EQ(Renderer::GetHilbertLut()->GetFormat(), ImageFormat::RED16UI);
	EXPECT_EQ(Renderer::GetLTCMatTexture()->GetFormat(), ImageFormat::RGBA16F);
	ASSERT_TRUE(Renderer::GetBlackCubeTexture());
	ASSERT_TRUE(Renderer::GetQuadVertexBuffer() && Renderer::GetQuadIndexBuffer());
	EXPECT_EQ(Renderer::GetQuadVertexBuffer()->GetSize(), 80u);
	EXPECT_EQ(Renderer::GetQuadIndexBuffer()->GetSize(), 24u);

	const Ref<Environment> empty = Renderer::GetEmptyEnvironment();
	ASSERT_TRUE(empty);
	EXPECT_EQ(empty->GetRadianceMap(), Renderer::GetBlackCubeTexture());
	EXPECT_EQ(empty->GetIrradianceMap(), Renderer::GetBlackCubeTexture());
	EXPECT_EQ(empty->Handle, AssetHandle(0));
	EXPECT_EQ(empty->GetAssetType(), AssetType::EnvMap);

	// The black texture's one texel, bytes 00 00 00 FF.
	Buffer black;
	Renderer::GetBlackTexture()->CopyToHostBuffer(black);
	ASSERT_EQ(black.Size, 4u);
	EXPECT_EQ(black.Data[0], 0);
	EXPECT_EQ(black.Data[3], 0xFF);
	black.Release();
}

// Shadow images are pooled by kind, resolution and layers.
TEST_F(RendererDefaultsGpuTest, ShadowImagesArePooledByKind)
{
	const Ref<Image2D> cascades = Renderer::GetOrCreateShadowCascadeImage(256, 4);
	EXPECT_EQ(Renderer::GetOrCreateShadowCascadeImage(256, 4), cascades);
	EXPECT_NE(Renderer::GetOrCreateShadowCascadeImage(256, 3), cascades);
	EXPECT_NE(Renderer::GetOrCreateShadowCascadeImage(512, 4), cascades);

	const Ref<Image2D> single = Renderer::GetOrCreateShadowCascadeImage(256, 1);
	const Ref<Image2D> atlas = Renderer::GetOrCreateSpotShadowAtlas(256);
	EXPECT_NE(single, atlas);
	EXPECT_EQ(atlas->GetSpecification().DebugName, "SpotShadowAtlas");
	EXPECT_EQ(single->GetSpecification().DebugName, "ShadowCascades");

	const Ref<Image2D> six = Renderer::GetOrCreateShadowCascadeImage(256, 6);
	const Ref<Image2D> point = Renderer::GetOrCreatePointShadowCube(256);
	EXPECT_NE(six, point);
	EXPECT_EQ(point->GetSpecification().DebugName, "PointShadowCube_256");
	EXPECT_EQ(point, Renderer::GetOrCreatePointShadowCube(256));
	EXPECT_EQ(point->GetLayerImageView(5).baseArraySlice, 5u);
	EXPECT_TRUE(point->GetHandle());
}

} // namespace Vorna
