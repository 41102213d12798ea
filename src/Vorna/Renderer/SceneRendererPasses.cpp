// The scene renderer's passes from the depth pre-pass to the final composite: the objects Init
// makes for them and what each records per frame.
#include "Vorna/Renderer/SceneRenderer.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialPass.h"
#include "Vorna/Renderer/MeshDrawCommand.h"
#include "Vorna/Renderer/MeshVertexLayout.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/PipelineCompute.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/StorageBufferSet.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/UniformBufferSet.h"

namespace Vorna {

namespace {

// The library's shader of that name, loaded from the pack path when not loaded yet.
Ref<Shader> GetShader(const std::string& name, const std::string& path)
{
	const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary();
	if (!library->GetShaders().contains(name))
		library->Load(path);
	VN_CORE_VERIFY(library->GetShaders().contains(name), "SceneRenderer: shader {} is missing from the shader pack", name);
	return library->Get(name);
}

VertexBufferLayout FullscreenQuadLayout()
{
	return { { ShaderDataType::Float3, "a_Position" }, { ShaderDataType::Float2, "a_TexCoord" } };
}

FramebufferSpecification ScreenTarget(uint32_t width, uint32_t height, const char* debugName)
{
	FramebufferSpecification specification;
	specification.Width = width;
	specification.Height = height;
	specification.ClearColor[0] = specification.ClearColor[1] = specification.ClearColor[2] = specification.ClearColor[3] = 0.0f;
	specification.DepthClearValue = 0.0f;
	specification.DebugName = debugName;
	return specification;
}

FramebufferTextureSpecification Attachment(ImageFormat format, bool blend, FramebufferBlendMode mode = FramebufferBlendMode::SrcAlphaOneMinusSrcAlpha)
{
	FramebufferTextureSpecification attachment(format);
	attachment.Blend = blend;
	attachment.BlendMode = mode;
	return attachment;
}

// The shared quad winds clockwise on the framebuffer (its y axis points down), so full-screen
// passes draw both faces.
Ref<Pipeline> MakeFullscreenPipeline(const Ref<Shader>& shader, Ref<Framebuffer> target, bool depthTest, const std::string& debugName)
{
	PipelineSpecification specification;
	specification.Shader = shader;
	specification.TargetFramebuffer = std::move(target);
	specification.Layout = FullscreenQuadLayout();
	specification.DepthOperator = DepthCompareOperator::GreaterOrEqual;
	specification.BackfaceCulling = false;
	specification.DepthTest = depthTest;
	specification.DepthWrite = false;
	specification.DebugName = debugName;
	return Ref<Pipeline>::Create(specification);
}

void ValidateAndBake(const Ref<MaterialPass>& pass)
{
	VN_CORE_VERIFY(pass->Validate(), "SceneRenderer: the inputs of material pass {} are incomplete", pass->GetSpecification().DebugName);
	pass->Bake();
}

void ValidateAndBake(const Ref<ComputePass>& pass)
{
	VN_CORE_VERIFY(pass->Validate(), "SceneRenderer: the inputs of compute pass {} are incomplete", pass->GetSpecification().DebugName);
	pass->Bake();
}

} // namespace

glm::uvec2 SceneRenderer::LightCullingTileCount(uint32_t width, uint32_t height)
{
	// One column and row more than a whole multiple needs: the culling shader's own arithmetic.
	return { (width + VN_LIGHT_TILE_SIZE) / VN_LIGHT_TILE_SIZE, (height + VN_LIGHT_TILE_SIZE) / VN_LIGHT_TILE_SIZE };
}

uint32_t SceneRenderer::VisibleLightIndicesSize(glm::uvec2 tiles)
{
	const uint32_t bytes = VN_LIGHT_TILE_BYTES * tiles.x * tiles.y;
	// Shaders address the list as 32-bit words: the last tile's final half word needs its whole word.
	return (bytes + 3u) & ~3u;
}

uint32_t SceneRenderer::ShadowMapResolution(int32_t setting)
{
	switch (setting)
	{
		case 1: return 1024;
		case 2: return 2048;
		default: return 4096;
	}
}

Ref<Pipeline> SceneRenderer::MakeMeshPipeline(const std::string& shader, Ref<Framebuffer> target, bool skinned, const std::string& debugName)
{
	PipelineSpecification specification;
	specification.Shader = GetShader(shader, "Resources/Shaders/" + shader + ".glsl");
	specification.TargetFramebuffer = std::move(target);
	specification.Layout = MeshVertexLayout();
	if (skinned)
		specification.BoneInfluenceLayout = BoneInfluenceLayout();
	specification.DepthOperator = DepthCompareOperator::GreaterOrEqual;
	specification.DebugName = debugName;
	return Ref<Pipeline>::Create(specification);
}

Ref<MaterialPass> SceneRenderer::MakeMeshMaterialPass(Ref<Pipeline> pipeline, bool skinned, const std::string& debugName)
{
	Ref<MaterialPass> pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ std::move(pipeline), debugName });
	pass->SetInput("Camera", m_CameraUniforms);
	if (skinned)
		pass->SetInput("BoneTransforms", m_BoneTransformBuffer);
	pass->SetInput("InstanceTransforms", m_InstanceTransformBuffer);
	pass->SetInput("ObjectIndexes", m_ObjectIndexBuffer);
	ValidateAndBake(pass);
	return pass;
}

void SceneRenderer::InitPreDepth()
{
	FramebufferSpecification skinned = m_PreDepthFramebuffer->GetSpecification();
	skinned.ExistingImages[0] = m_PreDepthFramebuffer->GetDepthImage();
	skinned.ClearDepthOnLoad = false;
	m_PreDepthAnimFramebuffer = Ref<Framebuffer>::Create(skinned);

	m_PreDepthPipeline = MakeMeshPipeline("PreDepth", m_PreDepthFramebuffer, false, "PreDepth-Opaque");
	m_PreDepthAnimPipeline = MakeMeshPipeline("PreDepth_Anim", m_PreDepthAnimFramebuffer, true, "PreDepth-Anim");
	m_PreDepthMaterial = Ref<Material>::Create(m_PreDepthPipeline->GetSpecification().Shader, "PreDepth-Opaque");
	m_PreDepthMaterialPass = MakeMeshMaterialPass(m_PreDepthPipeline, false, "PreDepth-Opaque");
	m_PreDepthAnimMaterialPass = MakeMeshMaterialPass(m_PreDepthAnimPipeline, true, "PreDepth-Anim");
}

void SceneRenderer::InitGeometry()
{
	const uint32_t width = m_Specification.InitialWidth;
	const uint32_t height = m_Specification.InitialHeight;
	const Ref<Image2D> sceneDepth = m_PreDepthFramebuffer->GetDepthImage();

	// The G-buffer is never cleared: pixels no opaque mesh covers keep old colour, which lighting
	// ignores (their depth is the pre-pass's cleared 0).
	FramebufferSpecification geometry = ScreenTarget(width, height, "Geometry");
	geometry.ClearColorOnLoad = false;
	geometry.ClearDepthOnLoad = false;
	geometry.Attachments = { Attachment(ImageFormat::SRGBA, false), Attachment(ImageFormat::RG16F, false), Attachment(ImageFormat::RGBA, true),
		Attachment(ImageFormat::DEPTH32FSTENCIL8UINT, false) };
	geometry.ExistingImages[3] = sceneDepth;
	m_GeometryFramebuffer = Ref<Framebuffer>::Create(geometry);
	FramebufferSpecification draw = geometry;
	for (uint32_t i = 0; i < 3; ++i)
		draw.ExistingImages[i] = m_GeometryFramebuffer->GetImage(i);
	m_GeometryDrawFramebuffer = Ref<Framebuffer>::Create(draw);

	const auto geometryPipeline = [&](const char* shader, bool skinned, const char* name) {
		Ref<Pipeline> pipeline = MakeMeshPipeline(shader, m_GeometryDrawFramebuffer, skinned, name);
		PipelineSpecification& specification = pipeline->GetSpecification();
		specification.DepthOperator = DepthCompareOperator::Equal;
		specification.DepthWrite = false;
		specification.LineWidth = m_LineWidth;
		pipeline->Invalidate();
		VN_CORE_VERIFY(pipeline->GetSpecification().TargetFramebuffer, "Geometry pipeline created but has null TargetFramebuffer immediately after Create()");
		return pipeline;
	};
	m_GeometryPipeline = geometryPipeline("VornaPBR_Static", false, "PBR-GBuffer-Static");
	m_GeometryAnimPipeline = geometryPipeline("VornaPBR_Anim", true, "PBR-GBuffer-Anim");
	m_GeometryMaterialPass = MakeMeshMaterialPass(m_GeometryPipeline, false, "GeometryPass");
	m_GeometryAnimMaterialPass = MakeMeshMaterialPass(m_GeometryAnimPipeline, true, "GeometryPass-Animated");
	m_GeometryPass = Ref<RenderPass>::Create(RenderPassSpecification{ m_GeometryDrawFramebuffer, "GeometryScene" });

	// The selection mask has its own, ordinary depth, so hidden selected meshes still show in it.
	FramebufferSpecification selection = ScreenTarget(width, height, "SelectedGeometry");
	selection.DepthClearValue = 1.0f;
	selection.Attachments = { Attachment(ImageFormat::RGBA16F, true), Attachment(ImageFormat::DEPTH32F, true) };
	m_SelectionFramebuffer = Ref<Framebuffer>::Create(selection);
	FramebufferSpecification selectionAnim = selection;
	selectionAnim.ExistingFramebuffer = m_SelectionFramebuffer;
	selectionAnim.ClearColorOnLoad = false;
	selectionAnim.ClearDepthOnLoad = false;
	m_SelectionAnimFramebuffer = Ref<Framebuffer>::Create(selectionAnim);
	const auto selectionPipeline = [&](const char* shader, Ref<Framebuffer> target, bool skinned, const char* name) {
		Ref<Pipeline> pipeline = MakeMeshPipeline(shader, std::move(target), skinned, name);
		pipeline->GetSpecification().DepthOperator = DepthCompareOperator::LessOrEqual;
		pipeline->Invalidate();
		return pipeline;
	};
	m_SelectionPipeline = selectionPipeline("SelectedGeometry", m_SelectionFramebuffer, false, "SelectedGeometry");
	m_SelectionAnimPipeline = selectionPipeline("SelectedGeometry_Anim", m_SelectionAnimFramebuffer, true, "SelectedGeometry-Anim");
	m_SelectionMaterialPass = MakeMeshMaterialPass(m_SelectionPipeline, false, "SelectedGeometry");
	m_SelectionAnimMaterialPass = MakeMeshMaterialPass(m_SelectionAnimPipeline, true, "SelectedGeometry-Anim");
	m_SelectionMaterial = Ref<Material>::Create(m_SelectionPipeline->GetSpecification().Shader, "SelectedGeometry");
	m_SelectionPass = Ref<RenderPass>::Create(RenderPassSpecification{ m_SelectionFramebuffer, "SelectedGeometry" });

	// Wireframes draw over the composite image, tested against the scene depth.
	FramebufferSpecification compositing = ScreenTarget(width, height, "");
	compositing.ClearColor[3] = 1.0f;
	compositing.ClearColorOnLoad = false;
	compositing.ClearDepthOnLoad = false;
	compositing.Attachments = { Attachment(ImageFormat::RGBA16F, true), Attachment(ImageFormat::DEPTH32FSTENCIL8UINT, true) };
	compositing.ExistingImages[0] = m_CompositeFramebuffer->GetImage(0);
	compositing.ExistingImages[1] = sceneDepth;
	m_CompositingFramebuffer = Ref<Framebuffer>::Create(compositing);
	m_CompositingPass = Ref<RenderPass>::Create(RenderPassSpecification{ m_CompositingFramebuffer, "Compositing" });

	struct WireframeVariant
	{
		const char* Shader;
		bool DepthTest;
		bool Skinned;
		const char* Name;
	};
	constexpr WireframeVariant variants[] = { { "Wireframe", true, false, "Geometry-Wireframe" }, { "Wireframe", false, false, "Wireframe-OnTop" },
		{ "Wireframe_Anim", true, true, "Wireframe-Anim" }, { "Wireframe_Anim", false, true, "Wireframe-Anim-OnTop" } };
	for (size_t i = 0; i < std::size(variants); ++i)
	{
		Ref<Pipeline> pipeline = MakeMeshPipeline(variants[i].Shader, m_CompositingFramebuffer, variants[i].Skinned, variants[i].Name);
		PipelineSpecification& specification = pipeline->GetSpecification();
		specification.BackfaceCulling = false;
		specification.Wireframe = true;
		specification.DepthTest = variants[i].DepthTest;
		specification.LineWidth = m_LineWidth;
		pipeline->Invalidate();
		m_WireframePipelines[i] = pipeline;
		m_WireframePasses[i] = MakeMeshMaterialPass(pipeline, variants[i].Skinned, variants[i].Name);
	}
	m_WireframeMaterial = Ref<Material>::Create(m_WireframePipelines[0]->GetSpecification().Shader, "Wireframe");
	m_WireframeMaterial->Set("u_MaterialUniforms.Color", glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
}

void SceneRenderer::InitLightCulling()
{
	StorageBufferSpecification specification;
	specification.GPUOnly = true;
	specification.DebugName = "VisibleLightIndices";
	const uint32_t frames = m_Specification.ManualFlush ? 1 : 0;
	m_VisibleLightIndices = Ref<StorageBufferSet>::Create(specification, 4u, frames);
	specification.DebugName = "VisibleLightIndicesTransparent";
	m_VisibleLightIndicesTransparent = Ref<StorageBufferSet>::Create(specification, 4u, 0u);

	const Ref<Shader> shader = GetShader("LightCulling", "Resources/Shaders/LightCulling.glsl");
	m_LightCullingMaterial = Ref<Material>::Create(shader, "LightCulling");
	m_LightCullingPipeline = Ref<PipelineCompute>::Create(shader);
}

void SceneRenderer::InitDeferredLighting()
{
	const Ref<Shader> shader = GetShader("DeferredLighting", "Resources/Shaders/DeferredLighting.glsl");
	FramebufferSpecification target = ScreenTarget(m_Specification.InitialWidth, m_Specification.InitialHeight, "DeferredLighting");
	target.ClearColor[3] = 1.0f;
	target.ClearColorOnLoad = false;
	target.Attachments = { Attachment(ImageFormat::RGBA16F, true) };
	m_DeferredLightingFramebuffer = Ref<Framebuffer>::Create(target);
	m_DeferredLightingPipeline = MakeFullscreenPipeline(shader, m_DeferredLightingFramebuffer, false, "DeferredLighting");

	Ref<MaterialPass> pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ m_DeferredLightingPipeline, "DeferredLighting" });
	pass->SetInput("u_GBufferAlbedo", m_GeometryPass->GetOutput(0));
	pass->SetInput("u_GBufferViewNormals", m_GeometryPass->GetOutput(1));
	pass->SetInput("u_GBufferMetalnessRoughness", m_GeometryPass->GetOutput(2));
	pass->SetInput("u_DepthMap", m_PreDepthPass->GetDepthOutput());
	pass->SetInput("SpotShadowData", m_SpotShadowBuffer);
	pass->SetInput("PointShadowData", m_PointShadowBuffer);
	pass->SetInput("ShadowData", m_ShadowUniforms);
	pass->SetInput("PointLightData", m_PointLightBuffer);
	pass->SetInput("SpotLightData", m_SpotLightBuffer);
	pass->SetInput("AreaLightData", m_AreaLightBuffer);
	pass->SetInput("u_LTCMatTexture", Renderer::GetLTCMatTexture());
	pass->SetInput("u_LTCAmpTexture", Renderer::GetLTCAmpTexture());
	pass->SetInput("SceneData", m_SceneUniforms);
	pass->SetInput("VisibleLightIndicesBuffer", m_VisibleLightIndices);
	pass->SetInput("u_EnvRadianceTex", Renderer::GetBlackCubeTexture());
	pass->SetInput("u_EnvIrradianceTex", Renderer::GetBlackCubeTexture());
	pass->SetInput("u_ShadowMapTexture", m_ShadowCascadeImage);
	pass->SetInput("u_SpotShadowTexture", m_SpotShadowAtlas);
	pass->SetInput("r_ShadowSampler", Renderer::GetShadowSampler());
	pass->SetInput("r_PointSampler", Renderer::GetPointSampler());
	pass->SetInput("Camera", m_CameraUniforms);
	pass->SetInput("RendererData", m_RendererDataUniforms);
	pass->SetInput("ScreenData", m_ScreenDataUniforms);
	pass->SetInput("u_BRDFLUTTexture", Renderer::GetBRDFLutTexture());
	ValidateAndBake(pass);
	m_DeferredLightingMaterialPass = pass;
	m_DeferredLightingMaterial = Ref<Material>::Create(shader, "DeferredLighting");
	m_DeferredLightingRenderPass = Ref<RenderPass>::Create(RenderPassSpecification{ m_DeferredLightingFramebuffer, "DeferredLighting" });

	const auto cullingPass = [&](const char* name, const Ref<StorageBufferSet>& indices) {
		Ref<ComputePass> compute = Ref<ComputePass>::Create(ComputePassSpecification{ m_LightCullingPipeline, name });
		compute->SetInput("Camera", m_CameraUniforms);
		compute->SetInput("ScreenData", m_ScreenDataUniforms);
		compute->SetInput("PointLightData", m_PointLightBuffer);
		compute->SetInput("SpotLightData", m_SpotLightBuffer);
		compute->SetInput("BoneTransforms", m_BoneTransformBuffer);
		compute->SetInput("VisibleLightIndicesBuffer", indices);
		compute->SetInput("u_DepthMap", m_PreDepthPass->GetDepthOutput());
		ValidateAndBake(compute);
		return compute;
	};
	m_LightCullingComputePass = cullingPass("LightCulling", m_VisibleLightIndices);
	m_LightCullingTransparentComputePass = cullingPass("LightCullingTransparent", m_VisibleLightIndicesTransparent);
}

void SceneRenderer::InitSkybox()
{
	const Ref<Shader> shader = GetShader("Skybox", "Resources/Shaders/Skybox.glsl");
	// The sky clears the lit image and fills it; lighting then draws over it.
	FramebufferSpecification target = ScreenTarget(m_Specification.InitialWidth, m_Specification.InitialHeight, "Skybox");
	target.ClearColor[3] = 1.0f;
	target.Attachments = { Attachment(ImageFormat::RGBA16F, true) };
	target.ExistingImages[0] = m_DeferredLightingRenderPass->GetOutput(0);
	m_SkyboxFramebuffer = Ref<Framebuffer>::Create(target);
	m_SkyboxPipeline = MakeFullscreenPipeline(shader, m_SkyboxFramebuffer, false, "Skybox");
	m_SkyboxMaterial = Ref<Material>::Create(shader, "Skybox");
	m_SkyboxMaterialPass = Ref<MaterialPass>::Create(MaterialPassSpecification{ m_SkyboxPipeline, "Skybox" });
	m_SkyboxMaterialPass->SetInput("Camera", m_CameraUniforms);
	ValidateAndBake(m_SkyboxMaterialPass);
	m_SkyboxPass = Ref<RenderPass>::Create(RenderPassSpecification{ m_SkyboxFramebuffer, "Skybox" });
}

void SceneRenderer::InitComposite()
{
	const uint32_t width = m_Specification.InitialWidth;
	const uint32_t height = m_Specification.InitialHeight;

	// What the bloom, ambient-occlusion and edge passes will write; until they run the composite
	// reads these as they were made (bloom black through its zero intensity).
	ImageSpecification bloom;
	bloom.Format = ImageFormat::RGBA16F;
	bloom.Usage = ImageUsage::Storage;
	bloom.Width = std::max(width / 2, 1u);
	bloom.Height = std::max(height / 2, 1u);
	for (size_t i = 0; i < m_BloomTextures.size(); ++i)
	{
		bloom.DebugName = fmt::format("BloomCompute-{}", i);
		m_BloomTextures[i] = Image2D::Create(bloom);
		m_BloomTextures[i]->Invalidate();
	}
	m_BloomDirtTexture = Renderer::GetBlackTexture();
	ImageSpecification ao;
	ao.Format = ImageFormat::RED8UN;
	ao.Usage = ImageUsage::Storage;
	ao.Width = std::max(width, 1u);
	ao.Height = std::max(height, 1u);
	ao.DebugName = "GTAO-Final";
	m_AOImage = Image2D::Create(ao);
	m_AOImage->Invalidate();
	m_PlaceholderImagesCleared = false;
	if (m_Specification.EnableEdgeDetection)
	{
		FramebufferSpecification edges = ScreenTarget(width, height, "POST-EdgeDetection");
		edges.Attachments = { Attachment(ImageFormat::RGBA, false) };
		m_EdgeDetectionFramebuffer = Ref<Framebuffer>::Create(edges);
		m_EdgeDetectionPass = Ref<RenderPass>::Create(RenderPassSpecification{ m_EdgeDetectionFramebuffer, "POST-EdgeDetection" });
	}

	const Ref<Shader> shader = GetShader("SceneComposite", "Resources/Shaders/PostProcessing/SceneComposite.glsl");
	m_CompositeShader = shader;
	m_CompositeMaterial = Ref<Material>::Create(shader, "");
	m_CompositePipeline = MakeFullscreenPipeline(shader, m_CompositeFramebuffer, false, "SceneComposite");
	m_CompositeMaterialPass = Ref<MaterialPass>::Create(MaterialPassSpecification{ m_CompositePipeline, "SceneComposite" });
	m_CompositeMaterialPass->SetInput("u_Texture", m_DeferredLightingRenderPass->GetOutput(0));
	m_CompositeMaterialPass->SetInput("u_BloomTexture", m_BloomTextures[2]);
	m_CompositeMaterialPass->SetInput("u_BloomDirtTexture", m_BloomDirtTexture);
	m_CompositeMaterialPass->SetInput("u_DepthTexture", m_PreDepthPass->GetDepthOutput());
	m_CompositeMaterialPass->SetInput("u_TransparentDepthTexture", m_PreDepthPass->GetDepthOutput());
	// Without edge detection the edge input reads black.
	if (m_EdgeDetectionPass)
		m_CompositeMaterialPass->SetInput("u_EdgeTexture", m_EdgeDetectionPass->GetOutput(0));
	else
		m_CompositeMaterialPass->SetInput("u_EdgeTexture", Renderer::GetBlackTexture());
	m_CompositeMaterialPass->SetInput("Camera", m_CameraUniforms);
	m_CompositeMaterialPass->SetInput("u_AODebugTexture", m_AOImage);
	m_CompositeMaterialPass->SetInput("r_LinearSampler", Renderer::GetClampSampler());
	ValidateAndBake(m_CompositeMaterialPass);

	const Ref<Shader> dof = GetShader("DOF", "Resources/Shaders/PostProcessing/DOF.glsl");
	FramebufferSpecification dofTarget = m_CompositeFramebuffer->GetSpecification();
	dofTarget.DebugName = "POST-DepthOfField";
	m_DOFFramebuffer = Ref<Framebuffer>::Create(dofTarget);
	m_DOFPipeline = MakeFullscreenPipeline(dof, m_DOFFramebuffer, true, "POST-DepthOfField");
	m_DOFMaterial = Ref<Material>::Create(dof, "POST-DepthOfField");
	m_DOFMaterialPass = Ref<MaterialPass>::Create(MaterialPassSpecification{ m_DOFPipeline, "POST-DOF" });
	m_DOFMaterialPass->SetInput("u_Texture", m_CompositePass->GetOutput(0));
	m_DOFMaterialPass->SetInput("u_DepthTexture", m_PreDepthPass->GetDepthOutput());
	m_DOFMaterialPass->SetInput("Camera", m_CameraUniforms);
	ValidateAndBake(m_DOFMaterialPass);
	m_DOFPass = Ref<RenderPass>::Create(RenderPassSpecification{ m_DOFFramebuffer, "POST-DOF" });
}

void SceneRenderer::InitShadowImages()
{
	const uint32_t resolution = ShadowMapResolution(m_Specification.ShadowResolutionSetting);
	m_ShadowCascadeImage = Renderer::GetOrCreateShadowCascadeImage(resolution, std::max(m_Specification.CascadeCount, 1u));
	m_SpotShadowAtlas = Renderer::GetOrCreateSpotShadowAtlas(resolution);
}

void SceneRenderer::BindEnvironment()
{
	const Ref<Environment>& environment = m_FrameInfo.SceneEnvironment;
	Ref<TextureCube> radiance = environment ? environment->GetRadianceMap() : nullptr;
	Ref<TextureCube> irradiance = environment ? environment->GetIrradianceMap() : nullptr;
	if (!radiance)
		radiance = Renderer::GetBlackCubeTexture();
	if (!irradiance)
		irradiance = Renderer::GetBlackCubeTexture();
	m_DeferredLightingMaterialPass->SetInput("u_EnvRadianceTex", radiance);
	m_DeferredLightingMaterialPass->SetInput("u_EnvIrradianceTex", irradiance);
}

template<typename List, typename Filter, typename Draw>
void SceneRenderer::ForEachDraw(const List& list, bool addInstanceOffset, Filter filter, Draw draw) const
{
	for (const auto& [key, entry] : list)
	{
		if (!filter(entry))
			continue;
		const TransformMapData& transforms = m_TransformMap.at(key);
		MeshDrawCommand command;
		command.MeshSource = entry.MeshSource;
		command.SubmeshIndex = entry.SubmeshIndex;
		command.TransformOffset = transforms.TransformOffset + (addInstanceOffset ? entry.InstanceOffset : 0u);
		command.InstanceCount = entry.InstanceCount;
		if constexpr (requires { entry.IsRigged; })
		{
			if (entry.IsRigged)
			{
				// Bones without influences to weigh them: nothing the skinned pipelines can draw.
				if (!entry.MeshSource->GetBoneInfluenceBuffer())
					continue;
				const BoneTransformsMapData& bones = m_BoneTransformMap.at(key);
				command.IsRigged = true;
				command.BonesPerInstance = bones.BoneCount;
				command.BoneTransformsBaseIndex = bones.BoneTransformsBaseIndex + (addInstanceOffset ? bones.BoneCount * entry.InstanceOffset : 0u);
			}
		}
		draw(entry, command);
	}
}

namespace {

constexpr auto Everything = [](const auto&) { return true; };
constexpr auto NotRigged = [](const DrawCommand& entry) { return !entry.IsRigged; };
constexpr auto Rigged = [](const DrawCommand& entry) { return entry.IsRigged; };

} // namespace

void SceneRenderer::ClearPlaceholderImages()
{
	// The bloom and ambient-occlusion images are read before their passes exist: they start black
	// rather than with whatever the memory held.
	if (m_PlaceholderImagesCleared)
		return;
	m_PlaceholderImagesCleared = true;
	for (const Ref<Image2D>& image : m_BloomTextures)
		Renderer::ClearImage(m_CommandBuffer, image, RHI::Color{}, RHI::AllSubresources);
	Renderer::ClearImage(m_CommandBuffer, m_AOImage, RHI::Color{ 1.0f, 1.0f, 1.0f, 1.0f }, RHI::AllSubresources);
}

void SceneRenderer::ShadowMapPass()
{
	// No light casts yet: the cascades read as nothing in the way.
	BeginGPUPerfMarker(m_CommandBuffer, "DirShadowMap");
	Renderer::ClearImage(m_CommandBuffer, m_ShadowCascadeImage, RHI::Color{ 1.0f, 1.0f, 1.0f, 1.0f }, RHI::AllSubresources);
	EndGPUPerfMarker(m_CommandBuffer);
}

void SceneRenderer::SpotShadowMapPass()
{
	BeginGPUPerfMarker(m_CommandBuffer, "SpotShadowMap");
	Renderer::ClearImage(m_CommandBuffer, m_SpotShadowAtlas, RHI::Color{ 1.0f, 1.0f, 1.0f, 1.0f }, RHI::AllSubresources);
	EndGPUPerfMarker(m_CommandBuffer);
}

void SceneRenderer::PreDepthPass()
{
	BeginGPUPerfMarker(m_CommandBuffer, "DepthPrePass");
	Renderer::BeginRenderPass(m_CommandBuffer, m_PreDepthPass, false);
	Renderer::BindPipeline(m_CommandBuffer, m_PreDepthMaterialPass);
	const auto draw = [this](const auto&, const MeshDrawCommand& command) { Renderer::RenderMesh(m_CommandBuffer, m_PreDepthPipeline, command, m_PreDepthMaterial, -1); };
	ForEachDraw(m_StaticMeshDrawList, false, Everything, draw);
	ForEachDraw(m_DrawList, false, NotRigged, draw);
	Renderer::BindPipeline(m_CommandBuffer, m_PreDepthAnimMaterialPass);
	ForEachDraw(m_DrawList, false, Rigged,
		[this](const auto&, const MeshDrawCommand& command) { Renderer::RenderMesh(m_CommandBuffer, m_PreDepthAnimPipeline, command, m_PreDepthMaterial, -1); });
	Renderer::EndRenderPass(m_CommandBuffer);
	EndGPUPerfMarker(m_CommandBuffer);
}

void SceneRenderer::LightCullingPass()
{
	BeginGPUPerfMarker(m_CommandBuffer, "LightCullingPass");
	const auto run = [this](const Ref<ComputePass>& pass, const Ref<StorageBufferSet>& indices, uint32_t variant) {
		Renderer::BeginComputePass(m_CommandBuffer, pass);
		Renderer::DispatchCompute(m_CommandBuffer, pass, m_LightCullingMaterial, m_LightCullingWorkGroups, Buffer(&variant, sizeof(variant)));
		Renderer::EndComputePass(m_CommandBuffer, pass);
		PipelineCompute::BufferMemoryBarrier(m_CommandBuffer, indices->Get(), PipelineStage::ComputeShader, ResourceAccessFlags::ShaderWrite, PipelineStage::FragmentShader,
			ResourceAccessFlags::ShaderRead);
	};
	run(m_LightCullingComputePass, m_VisibleLightIndices, 0u);
	if (!m_TransparentDrawList.empty() || !m_TransparentStaticMeshDrawList.empty())
		run(m_LightCullingTransparentComputePass, m_VisibleLightIndicesTransparent, 1u);
	EndGPUPerfMarker(m_CommandBuffer);
}

void SceneRenderer::GeometryPass()
{
	BeginGPUPerfMarker(m_CommandBuffer, "GeometryPass");

	Renderer::BeginRenderPass(m_CommandBuffer, m_SelectionPass, false);
	Renderer::BindPipeline(m_CommandBuffer, m_SelectionMaterialPass);
	const auto mask = [this](const auto&, const MeshDrawCommand& command) { Renderer::RenderMesh(m_CommandBuffer, m_SelectionPipeline, command, m_SelectionMaterial, -1); };
	ForEachDraw(m_SelectedStaticMeshDrawList, false, Everything, mask);
	ForEachDraw(m_SelectedMeshDrawList, true, NotRigged, mask);
	Renderer::BindPipeline(m_CommandBuffer, m_SelectionAnimMaterialPass);
	ForEachDraw(m_SelectedMeshDrawList, true, Rigged,
		[this](const auto&, const MeshDrawCommand& command) { Renderer::RenderMesh(m_CommandBuffer, m_SelectionAnimPipeline, command, m_SelectionMaterial, -1); });
	Renderer::EndRenderPass(m_CommandBuffer);

	Renderer::BeginRenderPass(m_CommandBuffer, m_GeometryPass, false);
	Renderer::BindPipeline(m_CommandBuffer, m_GeometryMaterialPass);
	BeginGPUPerfMarker(m_CommandBuffer, "Static Meshes");
	ForEachDraw(m_StaticMeshDrawList, false, Everything, [this](const StaticDrawCommand& entry, MeshDrawCommand command) {
		command.MaterialTable = entry.MaterialTable ? entry.MaterialTable : entry.StaticMesh->GetMaterials();
		Renderer::RenderMesh(m_CommandBuffer, m_GeometryPipeline, command);
	});
	EndGPUPerfMarker(m_CommandBuffer);
	BeginGPUPerfMarker(m_CommandBuffer, "Dynamic Meshes");
	ForEachDraw(m_DrawList, false, NotRigged, [this](const DrawCommand& entry, MeshDrawCommand command) {
		command.MaterialTable = entry.MaterialTable ? entry.MaterialTable : entry.Mesh->GetMaterials();
		Renderer::RenderMesh(m_CommandBuffer, m_GeometryPipeline, command);
	});
	EndGPUPerfMarker(m_CommandBuffer);
	Renderer::BindPipeline(m_CommandBuffer, m_GeometryAnimMaterialPass);
	ForEachDraw(m_DrawList, false, Rigged, [this](const DrawCommand& entry, MeshDrawCommand command) {
		command.MaterialTable = entry.MaterialTable ? entry.MaterialTable : entry.Mesh->GetMaterials();
		Renderer::RenderMesh(m_CommandBuffer, m_GeometryAnimPipeline, command);
	});
	Renderer::EndRenderPass(m_CommandBuffer);

	EndGPUPerfMarker(m_CommandBuffer);
}

void SceneRenderer::SkyboxPass()
{
	Renderer::BeginRenderPass(m_CommandBuffer, m_SkyboxPass, false);
	Renderer::BindPipeline(m_CommandBuffer, m_SkyboxMaterialPass);
	m_SkyboxMaterial->Set("u_Uniforms.TextureLod", m_FrameInfo.SkyboxMip);
	m_SkyboxMaterial->Set("u_Uniforms.Intensity", m_FrameInfo.EnvironmentIntensity);
	m_SkyboxMaterial->Set("u_Uniforms.Rotation", m_FrameInfo.EnvironmentRotation);
	const Ref<Environment>& environment = m_FrameInfo.SceneEnvironment;
	const Ref<TextureCube> radiance = environment ? environment->GetRadianceMap() : nullptr;
	m_SkyboxMaterial->Set("u_Texture", radiance ? radiance : Renderer::GetBlackCubeTexture());
	BeginGPUPerfMarker(m_CommandBuffer, "Skybox");
	Renderer::SubmitFullscreenQuad(m_CommandBuffer, m_SkyboxPipeline, m_SkyboxMaterial);
	EndGPUPerfMarker(m_CommandBuffer);
	Renderer::EndRenderPass(m_CommandBuffer);
}

void SceneRenderer::DeferredLightingPass()
{
	BeginGPUPerfMarker(m_CommandBuffer, "DeferredLightingPass");
	Renderer::BeginRenderPass(m_CommandBuffer, m_DeferredLightingRenderPass, false);
	m_DeferredLightingMaterial->Set("u_Deferred.EnvMapRotation", m_FrameInfo.EnvironmentRotation);
	m_DeferredLightingMaterial->Set("u_Deferred.EmissionScale", float(VN_EMISSION_SCALE));
	m_DeferredLightingMaterial->Set("u_Deferred.BruteForceLights", m_Options.BruteForceLightCulling ? 1u : 0u);
	Renderer::BindPipeline(m_CommandBuffer, m_DeferredLightingMaterialPass);
	Renderer::SubmitFullscreenQuad(m_CommandBuffer, m_DeferredLightingPipeline, m_DeferredLightingMaterial);
	Renderer::EndRenderPass(m_CommandBuffer);
	EndGPUPerfMarker(m_CommandBuffer);
}

void SceneRenderer::CompositePass()
{
	BeginGPUPerfMarker(m_CommandBuffer, "CompositePass");
	Renderer::BeginRenderPass(m_CommandBuffer, m_CompositePass, false);
	Renderer::BindPipeline(m_CommandBuffer, m_CompositeMaterialPass);
	const bool bloom = m_BloomSettings.Enabled;
	const Application* application = Application::TryGet();
	m_CompositeMaterial->Set("u_Uniforms.Exposure", m_FrameInfo.SceneCamera.Camera.GetExposure());
	m_CompositeMaterial->Set("u_Uniforms.BloomIntensity", bloom ? m_BloomSettings.Intensity : 0.0f);
	m_CompositeMaterial->Set("u_Uniforms.BloomDirtIntensity", bloom ? m_BloomSettings.DirtIntensity : 0.0f);
	m_CompositeMaterial->Set("u_Uniforms.Opacity", m_Opacity);
	m_CompositeMaterial->Set("u_Uniforms.Time", application ? application->GetTime() : 0.0f);
	m_CompositeMaterial->Set("u_Uniforms.AODebugView", (m_Options.ShowAODebug && m_Options.AOEnabled) ? 1 : 0);
	BeginGPUPerfMarker(m_CommandBuffer, "Composite");
	Renderer::SubmitFullscreenQuad(m_CommandBuffer, m_CompositePipeline, m_CompositeMaterial);
	EndGPUPerfMarker(m_CommandBuffer);
	Renderer::EndRenderPass(m_CommandBuffer);

	if (m_DOFSettings.Enabled)
	{
		Renderer::BeginRenderPass(m_CommandBuffer, m_DOFPass, false);
		Renderer::BindPipeline(m_CommandBuffer, m_DOFMaterialPass);
		m_DOFMaterial->Set("u_Uniforms.DOFParams", glm::vec2(m_DOFSettings.FocusDistance, m_DOFSettings.BlurSize));
		Renderer::SubmitFullscreenQuad(m_CommandBuffer, m_DOFPipeline, m_DOFMaterial);
		Renderer::EndRenderPass(m_CommandBuffer);
		Renderer::CopyImage(m_CommandBuffer, m_DOFFramebuffer->GetImage(0), 0, m_CompositeFramebuffer->GetImage(0), 0);
	}
	EndGPUPerfMarker(m_CommandBuffer);

	if (m_Options.ShowSelectedWireframe)
	{
		Renderer::BeginRenderPass(m_CommandBuffer, m_CompositingPass, false);
		Renderer::BindPipeline(m_CommandBuffer, m_WireframePasses[0]);
		BeginGPUPerfMarker(m_CommandBuffer, "Static Meshes Wireframe");
		const auto wire = [this](const auto&, const MeshDrawCommand& command) { Renderer::RenderMesh(m_CommandBuffer, m_WireframePipelines[0], command, m_WireframeMaterial, -1); };
		ForEachDraw(m_SelectedStaticMeshDrawList, false, Everything, wire);
		ForEachDraw(m_SelectedMeshDrawList, true, NotRigged, wire);
		EndGPUPerfMarker(m_CommandBuffer);
		Renderer::BindPipeline(m_CommandBuffer, m_WireframePasses[2]);
		BeginGPUPerfMarker(m_CommandBuffer, "Dynamic Meshes Wireframe");
		ForEachDraw(m_SelectedMeshDrawList, true, Rigged,
			[this](const auto&, const MeshDrawCommand& command) { Renderer::RenderMesh(m_CommandBuffer, m_WireframePipelines[2], command, m_WireframeMaterial, -1); });
		EndGPUPerfMarker(m_CommandBuffer);
		Renderer::EndRenderPass(m_CommandBuffer);
	}
}

} // namespace Vorna
