#include "Vorna/Renderer/SceneRenderer.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialPass.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Renderer2D.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/StorageBufferSet.h"
#include "Vorna/Renderer/UniformBufferSet.h"
#include "Vorna/Scene/Scene.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <bitset>
#include <chrono>
#include <cmath>
#include <mutex>

namespace Vorna {

namespace {

// Guards the shared materials: made once, pulsed from the main thread only.
std::mutex s_SharedMaterialMutex;
std::vector<std::thread> s_WorkerThreads;
std::mutex s_WorkerThreadsMutex;

// The passes need a device, the shader library and the renderer's full default resources (the
// lighting tables among them), which an engine started without its fonts does not make.
bool HasGraphicsDevice()
{
	return Utils::GetGraphicsDevice() != nullptr && Renderer::GetShaderLibrary() != nullptr && Renderer::GetBRDFLutTexture() != nullptr;
}

} // namespace

SceneRenderer::SceneRenderer(Ref<Scene> scene, SceneRendererSpecification specification)
	: m_Scene(std::move(scene)), m_Specification(specification)
{
	m_SMAASettings.Enabled = m_Specification.EnableAntiAliasing;
	Init();
	if (m_Scene)
		ApplySceneSettings(m_Scene->GetSettings());
}

SceneRenderer::SceneRenderer()
	: SceneRenderer(nullptr, SceneRendererSpecification{})
{
}

SceneRenderer::~SceneRenderer()
{
	Shutdown();
}

void SceneRenderer::Init()
{
	const auto start = std::chrono::steady_clock::now();

	m_RenderWidth = m_Specification.InitialWidth;
	m_RenderHeight = m_Specification.InitialHeight;
	if (m_RenderWidth != 0 && m_RenderHeight != 0)
	{
		m_InverseRenderWidth = 1.0f / float(m_RenderWidth);
		m_InverseRenderHeight = 1.0f / float(m_RenderHeight);
		m_ResizePending = true;
	}
	InitEffectSettings();
	if (!m_BoneTransformStaging)
		m_BoneTransformStaging = std::make_unique<glm::mat4[]>(SceneRendererLimits::MaxBoneMatrices);

	EnsureSharedMaterials();
	if (HasGraphicsDevice())
	{
		InitGpuResources();
		if (m_Specification.ManualFlush || Renderer::s_ImmediateSubmissionMode)
			m_GpuResourcesReady = true;
		else
			Renderer::Submit([self = Ref<SceneRenderer>(this)]() { self->m_GpuResourcesReady = true; });
	}
	InitOptions();

	const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
	VN_CORE_TRACE_TAG("Timer", "{0} - {1}ms", "SceneRenderer::Init", float(elapsed.count()) * 0.001f);
}

void SceneRenderer::InitEffectSettings()
{
	m_ShadowSettings.ManualCascadeSplits = { 0.1f, 0.2f, 0.3f, 1.0f };
	const bool soft = m_Specification.SoftShadowSetting == 2;
	m_RendererDataRecord.SoftShadows = soft ? 1u : 0u;
	for (uint32_t i = 0; i < VN_SOFT_SHADOW_SAMPLES; ++i)
	{
		const float radius = std::sqrt(float(i) + 0.5f) / std::sqrt(float(VN_SOFT_SHADOW_SAMPLES));
		const float angle = 2.4f * float(i);
		m_RendererDataRecord.SoftShadowSamples[i] = glm::vec4(radius * std::cos(angle), radius * std::sin(angle), 0.0f, 0.0f);
	}
	m_RendererDataRecord.ShadowSampleCounts = glm::uvec2(soft ? 16u : 8u);

	m_Options.AOEnabled = false;
	if (m_Specification.AmbientOcclusionSetting == 1)
	{
		m_Options.AOEnabled = true;
		m_AOHalfRes = true;
	}
	else if (m_Specification.AmbientOcclusionSetting == 2)
	{
		m_Options.AOEnabled = true;
		m_AOHalfRes = false;
	}
	if (m_Specification.EnableAmbientOcclusion && m_Specification.AmbientOcclusionMethod == 1)
		m_Options.AOEnabled = true;
	if (m_Specification.ReflectionSetting == 1 || m_Specification.ReflectionSetting == 2)
	{
		m_Options.EnableSSR = true;
		m_Options.ReflectionSettings.HalfRes = m_Specification.ReflectionSetting == 1 ? 1u : 0u;
	}
	m_SMAASettings.Enabled = m_Specification.EnableAntiAliasing;
}

void SceneRenderer::InitGpuResources()
{
	const bool single = m_Specification.ManualFlush;
	const uint32_t frames = single ? 1 : 0;
	// GPU times come from timestamp queries, which the device may lack.
	const bool timing = !single && Utils::HasTimestampQueries();
	m_CommandBuffer = Ref<RenderCommandBuffer>::Create(0u, timing, "SceneRenderer");
	m_UploadCommandBuffer = Ref<RenderCommandBuffer>::Create(0u, false, "SceneRenderer-Upload");

	m_CameraUniforms = Ref<UniformBufferSet>::Create(uint32_t(sizeof(CameraUniforms)), frames);
	m_ShadowUniforms = Ref<UniformBufferSet>::Create(uint32_t(sizeof(ShadowUniforms)), frames);
	m_SceneUniforms = Ref<UniformBufferSet>::Create(uint32_t(sizeof(SceneUniforms)), frames);
	m_RendererDataUniforms = Ref<UniformBufferSet>::Create(uint32_t(sizeof(RendererDataUniforms)), frames);
	m_ScreenDataUniforms = Ref<UniformBufferSet>::Create(uint32_t(sizeof(ScreenUniforms)), frames);

	const auto storage = [frames](const char* name, uint64_t size, bool gpuOnly) {
		StorageBufferSpecification specification;
		specification.GPUOnly = gpuOnly;
		specification.DebugName = name;
		return Ref<StorageBufferSet>::Create(specification, uint32_t(size), frames);
	};
	m_PointLightBuffer = storage("PointLightData", sizeof(PointLightBuffer), true);
	m_SpotLightBuffer = storage("SpotLightData", sizeof(SpotLightBuffer), true);
	m_AreaLightBuffer = storage("AreaLightData", sizeof(AreaLightBuffer), false);
	m_SpotShadowBuffer = storage("SpotShadowData", sizeof(glm::mat4) * SceneRendererLimits::MaxSpotShadowMatrices, true);
	m_PointShadowBuffer = storage("PointShadowData", sizeof(m_PointShadowEntries), true);
	m_BoneTransformBuffer = storage("BoneTransforms", sizeof(glm::mat4) * SceneRendererLimits::MaxBoneMatrices, true);
	m_InstanceTransformBuffer = storage("InstanceTransforms", sizeof(TransformVertexData) * SceneRendererLimits::MaxTransforms, false);
	m_ObjectIndexBuffer = storage("ObjectIndexes", sizeof(uint32_t) * SceneRendererLimits::MaxObjectIndices, false);

	Renderer2DSpecification specification2D;
	specification2D.TargetFlag = false;
	specification2D.QuadsPerBuffer = 5000;
	specification2D.LinesPerBuffer = 1000;
	m_Renderer2D = Ref<Renderer2D>::Create(specification2D);
	m_ScreenSpaceRenderer2D = Ref<Renderer2D>::Create(specification2D);
	m_DebugRenderer = Ref<DebugRenderer>::Create();

	FramebufferSpecification preDepth;
	preDepth.Width = m_Specification.InitialWidth;
	preDepth.Height = m_Specification.InitialHeight;
	preDepth.ClearColor[0] = preDepth.ClearColor[1] = preDepth.ClearColor[2] = preDepth.ClearColor[3] = 0.0f;
	preDepth.DepthClearValue = 0.0f;
	preDepth.Attachments = { FramebufferTextureSpecification(ImageFormat::DEPTH32FSTENCIL8UINT) };
	preDepth.DebugName = "PreDepth-Opaque";
	m_PreDepthFramebuffer = Ref<Framebuffer>::Create(preDepth);
	m_PreDepthPass = Ref<RenderPass>::Create(RenderPassSpecification{ m_PreDepthFramebuffer, "PreDepth" });

	FramebufferSpecification composite;
	composite.Width = m_Specification.InitialWidth;
	composite.Height = m_Specification.InitialHeight;
	composite.ClearColor[0] = 0.5f;
	composite.ClearColor[1] = 0.1f;
	composite.ClearColor[2] = 0.1f;
	composite.ClearColor[3] = 1.0f;
	composite.DepthClearValue = 0.0f;
	FramebufferTextureSpecification color(ImageFormat::RGBA16F);
	color.BlendMode = FramebufferBlendMode::SrcAlphaOneMinusSrcAlpha;
	FramebufferTextureSpecification depth(ImageFormat::DEPTH32F);
	depth.BlendMode = FramebufferBlendMode::SrcAlphaOneMinusSrcAlpha;
	composite.Attachments = { color, depth };
	composite.Transfer = true; // owners copy the final image (recorders, captures, thumbnails)
	composite.DebugName = "SceneComposite";
	m_CompositeFramebuffer = Ref<Framebuffer>::Create(composite);
	m_CompositePass = Ref<RenderPass>::Create(RenderPassSpecification{ m_CompositeFramebuffer, "SceneComposite" });

	InitShadowImages();
	InitPreDepth();
	InitLightCulling();
	InitGeometry();
	InitDeferredLighting();
	InitSkybox();
	InitComposite();
}

void SceneRenderer::InitOptions()
{
	m_Options.ReflectionOcclusionMethod = 0;
	if (HasGraphicsDevice())
		Renderer::SetGlobalMacroInShaders("__VN_REFLECTION_OCCLUSION_METHOD", std::to_string(m_Options.ReflectionOcclusionMethod));
}

void SceneRenderer::EnsureSharedMaterials()
{
	std::scoped_lock lock(s_SharedMaterialMutex);
	if (!s_ErrorMaterial)
	{
		s_ErrorMaterial = Ref<MaterialAsset>::Create(false);
		s_ErrorMaterial->SetAlbedoColor({ 1.0f, 0.0f, 0.6f });
		s_ErrorMaterial->SetEmission(5.0f);
		s_ErrorMaterial->SetMetalness(1.0f);
		s_ErrorMaterial->SetRoughness(0.1f);
	}
	if (!s_DefaultMaterial)
	{
		s_DefaultMaterial = Ref<MaterialAsset>::Create(false);
		if (const Ref<Material> material = s_DefaultMaterial->GetMaterial())
			s_DefaultMaterial->SetMaterial(Ref<Material>::Create(material, "Vorna-Default"));
	}
}

SceneRenderer::ErrorPulse SceneRenderer::ErrorMaterialPulse(float t)
{
	const float wave = 0.3f * std::sin(14.0f * t) + 0.3f * std::sin(9.3f * t) + 0.15f * std::sin(18.8f * t) + 0.4f;
	const float v = std::clamp(wave, 0.1f, 0.9f) * 0.7f + 0.3f;
	const float phase = std::fmod(4.0f * t, 3.0f);
	const glm::vec2 ab = phase < 1.0f ? glm::vec2(1.0f, 0.1f) : (phase < 2.0f ? glm::vec2(1.0f, 0.6f) : glm::vec2(0.4f, 1.0f));
	return { glm::vec3(ab.x * v, 0.0f, ab.y * v), 12.0f * v + 2.0f, 1.0f - 0.9f * v };
}

void SceneRenderer::PulseErrorMaterial(float time)
{
	// Renderers driven by other threads (the recorder's) leave the shared material to the main
	// thread, so that two threads never write it at once.
	if (!Application::IsMainThread())
		return;
	std::scoped_lock lock(s_SharedMaterialMutex);
	if (!s_ErrorMaterial)
		return;
	const ErrorPulse pulse = ErrorMaterialPulse(time);
	s_ErrorMaterial->SetAlbedoColor(pulse.Albedo);
	s_ErrorMaterial->SetEmission(pulse.Emission);
	s_ErrorMaterial->SetMetalness(1.0f);
	s_ErrorMaterial->SetRoughness(pulse.Roughness);
}

void SceneRenderer::Shutdown()
{
	m_BoneTransformStaging.reset();
}

void SceneRenderer::SetScene(Ref<Scene> scene)
{
	m_Scene = std::move(scene);
	if (m_Scene)
		ApplySceneSettings(m_Scene->GetSettings());
}

void SceneRenderer::ApplySceneSettings(const SceneSettings& settings)
{
	m_ShadowSettings.CascadeNearPlaneOffset = settings.Shadows.CascadeNearPlaneOffset;
	m_ShadowSettings.CascadeFarPlaneOffset = settings.Shadows.CascadeFarPlaneOffset;
	m_ShadowSettings.CascadeSplitLambda = settings.Shadows.CascadeSplitLambda;
	m_ShadowSettings.ScaleShadowCascadesToOrigin = settings.Shadows.ScaleShadowCascadesToOrigin;
	m_BloomSettings.Enabled = settings.Bloom.Enabled;
	m_BloomSettings.Threshold = settings.Bloom.Threshold;
	m_BloomSettings.Knee = settings.Bloom.Knee;
	m_BloomSettings.UpsampleScale = settings.Bloom.UpsampleScale;
	m_BloomSettings.Intensity = settings.Bloom.Intensity;
	m_BloomSettings.DirtIntensity = settings.Bloom.DirtIntensity;
}

void SceneRenderer::SetViewportSize(uint32_t width, uint32_t height)
{
	const auto w = uint32_t(float(width) * m_Specification.RenderScale);
	const auto h = uint32_t(float(height) * m_Specification.RenderScale);
	if (w == 0 || h == 0 || (w == m_RenderWidth && h == m_RenderHeight))
		return;
	m_RenderWidth = w;
	m_RenderHeight = h;
	m_InverseRenderWidth = 1.0f / float(w);
	m_InverseRenderHeight = 1.0f / float(h);
	m_ResizePending = true;
}

CameraUniforms SceneRenderer::MakeCameraRecord(const SceneRendererCamera& camera)
{
	const glm::mat4& p = camera.Camera.GetProjectionMatrix();
	const glm::mat4& v = camera.ViewMatrix;
	CameraUniforms record{};
	record.ViewProjection = p * v;
	record.Projection = p;
	record.InverseProjection = glm::inverse(p);
	record.View = v;
	record.InverseView = glm::inverse(v);
	record.InverseViewProjection = record.InverseView * record.InverseProjection;
	if (camera.IsOrthographic)
	{
		record.NdcToViewScale = { 1.0f / p[0][0], -1.0f / p[1][1] };
		record.NdcToViewOffset = { -p[2][0] / p[0][0], p[2][1] / p[1][1] };
		record.DepthUnpack = { 1.0f / p[2][2], -p[3][2] / p[2][2] };
		record.TanHalfFov = { 0.0f, 0.0f };
	}
	else
	{
		record.NdcToViewScale = { 2.0f / p[0][0], -2.0f / p[1][1] };
		record.NdcToViewOffset = { (p[2][0] - 1.0f) / p[0][0], (p[2][1] + 1.0f) / p[1][1] };
		const float m = -p[3][2];
		const float a = m * p[2][2] < 0.0f ? -p[2][2] : p[2][2];
		record.DepthUnpack = { m, a };
		record.TanHalfFov = { 1.0f / p[0][0], 1.0f / p[1][1] };
	}
	record.IsOrthographic = camera.IsOrthographic ? 1u : 0u;
	return record;
}

ScreenUniforms SceneRenderer::MakeScreenRecord(uint32_t width, uint32_t height)
{
	ScreenUniforms record{};
	record.InverseSize = { 1.0f / float(width), 1.0f / float(height) };
	record.Size = { float(width), float(height) };
	record.InverseHalfSize = { 2.0f / float(width), 2.0f / float(height) };
	record.HalfSize = { float(width / 2), float(height / 2) };
	return record;
}

SceneUniforms SceneRenderer::MakeSceneRecord(const DirectionalLight& light, const glm::mat4& view, float environmentIntensity)
{
	SceneUniforms record{};
	record.DirectionalLightDirection = light.Direction;
	record.DirectionalLightShadowAmount = light.ShadowAmount;
	record.DirectionalLightRadiance = light.Radiance;
	record.DirectionalLightIntensity = light.Intensity;
	record.CameraPosition = glm::vec3(glm::inverse(view)[3]);
	record.EnvironmentMapIntensity = environmentIntensity;
	return record;
}

uint32_t SceneRenderer::SpotShadowMatrixCount(uint32_t spotLightCount, uint32_t pointShadowCount)
{
	uint32_t count = spotLightCount;
	if (pointShadowCount > 0)
		count = std::max(count, SceneRendererLimits::MaxSpotShadows + 6 * pointShadowCount);
	return std::min(count, SceneRendererLimits::MaxSpotShadowMatrices);
}

void SceneRenderer::BeginScene(const SceneRendererCamera& camera)
{
	m_FrameActive = true;
	if (m_GpuResourcesReady)
		m_Ready = true;
	else if (!m_Ready)
		return;
	if (!m_Scene)
		return; // the system always sets a scene first; nothing to draw without one

	m_FrameInfo.SceneCamera = camera;
	m_FrameInfo.CameraFrustum = Frustum::FromViewProjection(camera.Camera.GetProjectionMatrix() * camera.ViewMatrix);

	m_FrameInfo.SceneEnvironment = m_Scene->GetEnvironment();
	m_FrameInfo.SkyboxMip = m_Scene->GetSkyboxLod();
	m_FrameInfo.EnvironmentIntensity = m_Scene->GetEnvironmentIntensity();
	m_FrameInfo.EnvironmentRotation = m_Scene->GetEnvironmentRotation();
	m_FrameInfo.FrameLights = m_Scene->GetLightEnvironment();

	if (m_ResizePending)
	{
		m_ResizePending = false;
		Resize();
	}

	const Application* application = Application::TryGet();
	const float time = application ? application->GetTime() : 0.0f;
	m_RendererDataRecord.Time = time;
	PulseErrorMaterial(time);

	m_CameraRecord = MakeCameraRecord(camera);

	if (m_Specification.ManualFlush || Renderer::s_ImmediateSubmissionMode)
	{
		if (!m_CommandBuffer)
			VN_ERROR("CRITICAL: m_CommandBuffer is NULL in BeginScene!");
	}
	else
	{
		Renderer::Submit([self = Ref<SceneRenderer>(this)]() {
			if (!self->m_CommandBuffer)
				VN_ERROR("CRITICAL: m_CommandBuffer is NULL in BeginScene!");
		});
	}

	BindEnvironment();
	CopyLights(m_FrameInfo.FrameLights);
	m_SceneRecord = MakeSceneRecord(m_FrameInfo.FrameLights.DirectionalLights[0], camera.ViewMatrix, m_FrameInfo.EnvironmentIntensity);
}

void SceneRenderer::CopyLights(const LightEnvironment& lights)
{
	const auto copy = [this](const auto& source, auto& record, uint32_t capacity) {
		const auto count = uint32_t(std::min<size_t>(source.size(), capacity));
		if (source.size() > capacity)
		{
			m_DroppedLights += uint32_t(source.size() - capacity);
			LogRefusal(m_LoggedLightRefusal, "lights");
		}
		record.Count = count;
		std::copy_n(source.begin(), count, record.Lights.begin());
	};
	copy(lights.PointLights, *m_PointLights, SceneRendererLimits::MaxPointLights);
	copy(lights.SpotLights, *m_SpotLights, SceneRendererLimits::MaxSpotLights);
	copy(lights.AreaLights, *m_AreaLights, SceneRendererLimits::MaxAreaLights);

	// Shadow selection: a spot light without a shadow slot this frame gets none in the record.
	std::bitset<SceneRendererLimits::MaxSpotLights> shadowed;
	for (size_t rank = 0; rank < m_FrameInfo.SpotShadows.size(); ++rank)
		if (m_FrameInfo.SpotShadows[rank].LightIndex < m_SpotLights->Count)
			shadowed[m_FrameInfo.SpotShadows[rank].LightIndex] = true;
	for (uint32_t i = 0; i < m_SpotLights->Count; ++i)
	{
		if (shadowed[i])
			continue;
		SpotLight& light = m_SpotLights->Lights[i];
		light.ShadowIndex = -1;
		light.ShadowAtlasOffset = glm::vec2(0.0f);
		light.ShadowAtlasScale = 1.0f;
	}
	for (PointShadowEntry& entry : m_PointShadowEntries)
		entry.Bias0 = entry.Bias1 = 0.05f;
}

void SceneRenderer::Resize()
{
	m_ScreenRecord = MakeScreenRecord(m_RenderWidth, m_RenderHeight);
	const glm::uvec2 tiles = LightCullingTileCount(m_RenderWidth, m_RenderHeight);
	m_LightCullingWorkGroups = { tiles.x, tiles.y, 1 };
	m_RendererDataRecord.TileCountX = tiles.x;
	m_RendererDataRecord.TileCountY = tiles.y;
	if (m_VisibleLightIndices)
	{
		m_VisibleLightIndices->Resize(VisibleLightIndicesSize(tiles));
		m_VisibleLightIndicesTransparent->Resize(VisibleLightIndicesSize(tiles));
	}
	// Screen-sized targets: the owners of images first, then the framebuffers that borrow them
	// (those only rebuild their GPU framebuffer over the re-created images).
	const Ref<Framebuffer> targets[] = { m_PreDepthFramebuffer, m_GeometryFramebuffer, m_SelectionFramebuffer, m_DeferredLightingFramebuffer,
		m_CompositeFramebuffer, m_DOFFramebuffer, m_EdgeDetectionFramebuffer, m_PreDepthAnimFramebuffer, m_GeometryDrawFramebuffer,
		m_SelectionAnimFramebuffer, m_SkyboxFramebuffer, m_CompositingFramebuffer };
	for (const Ref<Framebuffer>& target : targets)
		if (target)
			target->Resize(m_RenderWidth, m_RenderHeight, false);
}

void SceneRenderer::EndScene()
{
	if (!m_Specification.ManualFlush)
		FlushDrawList();
	m_FrameActive = false;
}

void SceneRenderer::FlushDrawList()
{
	m_LastUploadSizes = {};
	if (m_CommandBuffer)
	{
		// A ManualFlush owner gets its frame on the GPU queue before the call returns: every
		// command runs on this thread, the submission under the graphics-queue lock.
		const bool bracket = m_Specification.ManualFlush && !Renderer::s_ImmediateSubmissionMode;
		if (bracket)
			Renderer::BeginImmediateSubmission();
		m_CommandBuffer->Begin();
		const bool fullFrame = m_Ready && m_RenderWidth != 0 && m_RenderHeight != 0;
		if (fullFrame)
			PreRender();
		ClearPass();
		if (fullFrame)
		{
			ClearPlaceholderImages();
			ShadowMapPass();
			SpotShadowMapPass();
			PreDepthPass();
			LightCullingPass();
			GeometryPass();
			SkyboxPass();
			DeferredLightingPass();
			CompositePass();
		}
		m_CommandBuffer->End();
		m_CommandBuffer->Submit();
		if (bracket)
			Renderer::EndImmediateSubmission();
	}
	UpdateStatistics();
	ClearFrame();
}

void SceneRenderer::ClearFrame()
{
	ReleaseFrameContainers();
	m_FrameInfo = SceneInfo();
	m_Transforms.clear();
	TakeReturnedLists(nullptr);
	m_ObjectIndexCount = 0;
	m_BoneMatrixCount = 0;
	m_LoggedInstanceRefusal = false;
	m_LoggedLightRefusal = false;
}

void SceneRenderer::LogRefusal(bool& loggedThisFrame, const char* what)
{
	if (loggedThisFrame)
		return;
	loggedThisFrame = true;
	VN_CORE_WARN_TAG("Renderer", "SceneRenderer: more {} than the frame's buffers hold; the rest are not drawn this frame", what);
}

void SceneRenderer::ClearPass()
{
	ClearPass(m_PreDepthPass, true);
	ClearPass(m_CompositePass, true);
}

void SceneRenderer::ClearPass(Ref<RenderPass> renderPass, bool explicitClear)
{
	if (!renderPass || !m_CommandBuffer)
		return;
	Renderer::BeginRenderPass(m_CommandBuffer, renderPass, explicitClear);
	Renderer::EndRenderPass(m_CommandBuffer);
}

void SceneRenderer::UpdateStatistics()
{
	uint32_t batches = 0;
	uint32_t instances = 0;
	const auto count = [&](const auto& list) {
		for (const auto& [key, command] : list)
		{
			++batches;
			instances += command.InstanceCount;
		}
	};
	count(m_SelectedStaticMeshDrawList);
	count(m_StaticMeshDrawList);
	count(m_SelectedMeshDrawList);
	count(m_DrawList);
	m_Statistics.DrawCalls = batches;
	m_Statistics.Meshes = batches;
	m_Statistics.Instances = instances;
	m_Statistics.SavedDraws = instances - batches;
	m_Statistics.RefusedInstances = m_RefusedInstances;
	m_Statistics.DroppedLights = m_DroppedLights;
	m_RefusedInstances = 0;
	m_DroppedLights = 0;
	if (m_CommandBuffer)
		m_Statistics.TotalGPUTime = m_CommandBuffer->GetExecutionGPUTime(Renderer::GetCurrentFrameIndex());
}

Ref<Image2D> SceneRenderer::GetFinalPassImage() const
{
	if (!m_GpuResourcesReady || !m_CompositePass)
	{
		VN_WARN("No Resources Created");
		return nullptr;
	}
	return m_CompositePass->GetOutput(0);
}

void SceneRenderer::SetLineWidth(float width)
{
	m_LineWidth = width;
	for (const Ref<MaterialPass>& pass : m_WireframePasses)
		if (pass && pass->GetPipeline())
			pass->GetPipeline()->GetSpecification().LineWidth = width;
	if (m_Renderer2D)
		m_Renderer2D->SetLineWidth(width);
}

void SceneRenderer::WaitForThreads()
{
	std::scoped_lock lock(s_WorkerThreadsMutex);
	for (std::thread& thread : s_WorkerThreads)
		if (thread.joinable())
			thread.join();
	s_WorkerThreads.clear();
}

void SceneRenderer::BeginGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer, const std::string& label, const glm::vec4& color)
{
	Renderer::BeginGPUPerfMarker(std::move(commandBuffer), label, color);
}

void SceneRenderer::EndGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer)
{
	Renderer::EndGPUPerfMarker(std::move(commandBuffer));
}

} // namespace Vorna
