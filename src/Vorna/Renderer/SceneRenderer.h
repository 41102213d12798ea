#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/Camera.h"
#include "Vorna/Renderer/DebugRenderer.h"
#include "Vorna/Renderer/Frustum.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/SceneRendererDrawLists.h"
#include "Vorna/Renderer/SceneRendererRecords.h"
#include "Vorna/Renderer/SceneRendererSpecification.h"
#include "Vorna/Scene/LightEnvironment.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {

class Environment;
class Framebuffer;
class Image2D;
class MaterialPass;
class MaterialTable;
class ComputePass;
class Mesh;
class MeshSource;
class Pipeline;
class PipelineCompute;
class RenderCommandBuffer;
class RenderPass;
class Renderer2D;
class Scene;
class Shader;
class StaticMesh;
class StorageBufferSet;
class Texture2D;
class UniformBufferSet;
struct SceneSettings;

// The camera of one frame.
struct SceneRendererCamera
{
	Vorna::Camera Camera;              // exposure and projections (reversed depth)
	glm::mat4 ViewMatrix{ 0.0f };      // world to view
	float Near = 0.0f;                 // clip distances, scene units
	float Far = 0.0f;
	float FOV = 0.0f;                  // vertical, radians
	bool IsOrthographic = false;
};

// Capacities of the per-frame storage buffers.
struct SceneRendererLimits
{
	static constexpr uint32_t MaxTransforms = 102400;
	static constexpr uint32_t MaxObjectIndices = 102400;
	static constexpr uint32_t MaxBoneMatrices = 51200;
	static constexpr uint32_t MaxPointLights = VN_MAX_POINT_LIGHTS;
	static constexpr uint32_t MaxSpotLights = VN_MAX_SPOT_LIGHTS;
	static constexpr uint32_t MaxAreaLights = VN_MAX_AREA_LIGHTS;
	static constexpr uint32_t MaxSpotShadowMatrices = 1024;
	static constexpr uint32_t MaxSpotShadows = 16;
	static constexpr uint32_t MaxPointShadows = VN_MAX_POINT_SHADOWS;
};

// Light buffers as uploaded: a count word, 12 bytes of zero, then the records.
template<typename Light, uint32_t Capacity>
struct LightBufferRecord
{
	uint32_t Count = 0;
	uint32_t Padding[3] = {};
	std::array<Light, Capacity> Lights{};
};
using PointLightBuffer = LightBufferRecord<PointLight, SceneRendererLimits::MaxPointLights>;
using SpotLightBuffer = LightBufferRecord<SpotLight, SceneRendererLimits::MaxSpotLights>;
using AreaLightBuffer = LightBufferRecord<AreaLight, SceneRendererLimits::MaxAreaLights>;
static_assert(sizeof(PointLightBuffer) == 65552);
static_assert(sizeof(SpotLightBuffer) == 81936);
static_assert(sizeof(AreaLightBuffer) == 2064);

// A spot light that got a shadow slot this frame: its shadow view.
struct SpotShadowSlot
{
	Frustum ShadowFrustum;
	uint32_t LightIndex = 0;
};

// A point light that got a shadow slot this frame.
struct PointShadowSlot
{
	glm::vec3 Position{ 0.0f }; // world
	float Radius = 0.0f;
	uint32_t LightIndex = 0;
};

// A directional cascade's culling volume: up to 10 inward planes (normal, distance). A count
// below 1 accepts everything.
struct CascadeCullVolume
{
	std::array<glm::vec4, 10> Planes{};
	uint32_t PlaneCount = 0;
};

// The renderer of one scene seen from one camera. Each frame: BeginScene with the camera, mesh
// submissions (recorded into instanced draw lists, nothing drawn yet), EndScene, which flushes
// unless the renderer was made with ManualFlush (then its owner flushes). The flush uploads the frame's records
// and instances, then records the passes in a fixed order into the renderer's command buffer and
// submits it. One thread at a time drives a renderer (the main thread, or the video recorder's
// worker); it takes no locks of its own.
class SceneRenderer : public RefCounted
{
public:
	// The frame's scene data, reset after every flush.
	struct SceneInfo
	{
		SceneRendererCamera SceneCamera;
		Frustum CameraFrustum;
		std::array<CascadeCullVolume, 4> CascadeVolumes{};
		std::vector<SpotShadowSlot> SpotShadows;   // at most 16, in rank order
		std::vector<PointShadowSlot> PointShadows; // at most 8, in rank order
		Ref<Environment> SceneEnvironment;
		float SkyboxMip = 0.0f;
		float EnvironmentIntensity = 0.0f;
		float EnvironmentRotation = 0.0f; // radians about +Y
		LightEnvironment FrameLights;
	};

	// What the last flush drew and cost.
	struct Statistics
	{
		uint32_t DrawCalls = 0;         // batches of the four counted lists
		uint32_t Meshes = 0;            // the same number
		uint32_t Instances = 0;         // instances of those batches
		uint32_t SavedDraws = 0;        // Instances - DrawCalls
		uint32_t ShadowedSpotLights = 0;
		uint32_t CulledSpotShadows = 0;
		float TotalGPUTime = 0.0f;      // milliseconds of the main command buffer on the GPU
		// Refused for want of room this frame (each kind logged once per frame).
		uint32_t RefusedInstances = 0;  // submissions past the transform, object-index or bone capacity
		uint32_t DroppedLights = 0;     // point, spot and area lights past their buffers
	};

	// Bytes the last PreRender wrote per buffer (0: not written).
	struct UploadSizes
	{
		uint32_t Camera = 0, SceneData = 0, ScreenData = 0, ShadowData = 0, RendererData = 0;
		uint32_t PointLightData = 0, SpotLightData = 0, SpotShadowData = 0, AreaLightData = 0, PointShadowData = 0;
		uint32_t InstanceTransforms = 0, ObjectIndexes = 0, BoneTransforms = 0;
	};

	// The material drawn in place of one that cannot be resolved: glowing magenta, shared by every
	// renderer. Made by the first Init under a lock; Renderer::Shutdown clears it.
	static inline Ref<MaterialAsset> s_ErrorMaterial;
	// The material of a slot that neither the submitted nor the mesh's table fills
	// ("Vorna-Default"); made with the error material.
	static inline Ref<MaterialAsset> s_DefaultMaterial;

	// Makes every resource (Init), then takes the scene's settings when there is a scene. Without
	// a graphics device (or without the renderer's full default resources, which an engine started
	// without fonts lacks) only the CPU side exists: frames are recorded and dropped at the flush.
	explicit SceneRenderer(Ref<Scene> scene, SceneRendererSpecification specification = {});
	// No scene, the default specification.
	SceneRenderer();
	~SceneRenderer() override;

	// Makes every resource anew (the new ones replace the old), takes the render size and the
	// shadow and effect settings from the specification again. Owner's thread.
	void Init();
	// Releases the bone staging array.
	void Shutdown();

	void SetScene(Ref<Scene> scene);
	const Ref<Scene>& GetScene() const { return m_Scene; }
	// Copies the cascade and bloom settings of the scene.
	void ApplySceneSettings(const SceneSettings& settings);
	// The render size becomes the viewport size times RenderScale; a zero or unchanged size does
	// nothing, another one resizes the screen-sized targets at the next BeginScene.
	void SetViewportSize(uint32_t width, uint32_t height);

	// Opens a frame: readiness, camera, scene lights and environment, resize, the frame's records.
	// Until the renderer is ready it only marks the frame active.
	void BeginScene(const SceneRendererCamera& camera);
	// Flushes (unless ManualFlush) and closes the frame.
	void EndScene();
	// Uploads and records the frame, ends and submits the command buffer, updates the statistics
	// and empties the draw lists. Not ready or zero size: only the clear pass.
	void FlushDrawList();

	// One instance of one submesh of a dynamic mesh, world matrix as given; `boneTransforms` are
	// the pose's matrices by bone index (empty: bind pose). A submesh index outside the source is
	// refused with an error line; so is an instance past the buffers' capacity (counted).
	void SubmitMesh(Ref<Mesh> mesh, Ref<MeshSource> meshSource, uint32_t submeshIndex, Ref<MaterialTable> materialTable, const glm::mat4& transform,
		const std::vector<glm::mat4>& boneTransforms, Ref<Material> overrideMaterial, bool isSelected = false);
	// One instance of every submesh the static mesh draws, under the entity's world matrix.
	void SubmitStaticMesh(Ref<StaticMesh> staticMesh, Ref<MeshSource> meshSource, Ref<MaterialTable> materialTable, const glm::mat4& transform,
		Ref<Material> overrideMaterial, bool isSelected = false);

	// Clears the scene depth and the final image (begins and ends both passes with explicit clears).
	void ClearPass();
	// A pass that draws nothing, to clear its target.
	void ClearPass(Ref<RenderPass> renderPass, bool explicitClear);

	// The final image (output 0 of "SceneComposite"); before the resources exist, null with a
	// warning "No Resources Created".
	Ref<Image2D> GetFinalPassImage() const;
	const Ref<RenderPass>& GetCompositePass() const { return m_CompositePass; }
	const Ref<MaterialPass>& GetCompositeMaterialPass() const { return m_CompositeMaterialPass; }
	const Ref<RenderPass>& GetPreDepthPass() const { return m_PreDepthPass; }
	// The G-buffer (outputs 0 to 2: albedo, view normal, metalness-roughness), the selection mask
	// (output 0) and the lit HDR image (output 0).
	const Ref<RenderPass>& GetGeometryPass() const { return m_GeometryPass; }
	const Ref<RenderPass>& GetSelectionPass() const { return m_SelectionPass; }
	const Ref<RenderPass>& GetDeferredLightingPass() const { return m_DeferredLightingRenderPass; }
	// The per-tile light lists of the opaque and transparent culling runs.
	const Ref<StorageBufferSet>& GetVisibleLightIndices() const { return m_VisibleLightIndices; }
	const Ref<StorageBufferSet>& GetVisibleLightIndicesTransparent() const { return m_VisibleLightIndicesTransparent; }
	// Light-culling work groups: one per tile, (tiles x, tiles y, 1).
	const glm::uvec3& GetLightCullingWorkGroups() const { return m_LightCullingWorkGroups; }
	// The directional cascade array and the spot/point shadow atlas, cleared to 1.0 while no light
	// casts shadows.
	const Ref<Image2D>& GetShadowCascadeImage() const { return m_ShadowCascadeImage; }
	const Ref<Image2D>& GetSpotShadowAtlas() const { return m_SpotShadowAtlas; }
	// The wireframe material passes: "Geometry-Wireframe", "Wireframe-OnTop", "Wireframe-Anim",
	// "Wireframe-Anim-OnTop".
	const std::array<Ref<MaterialPass>, 4>& GetWireframePasses() const { return m_WireframePasses; }
	// Stores the width (pixels) and gives it to the wireframe pipelines and the world 2D renderer.
	void SetLineWidth(float width);
	float GetLineWidth() const { return m_LineWidth; }

	SceneRendererOptions& GetOptions() { return m_Options; }
	const SceneRendererSpecification& GetSpecification() const { return m_Specification; }
	SceneRendererShadowSettings& GetShadowSettings() { return m_ShadowSettings; }
	SceneRendererBloomSettings& GetBloomSettings() { return m_BloomSettings; }
	SceneRendererDOFSettings& GetDOFSettings() { return m_DOFSettings; }
	SceneRendererSMAASettings& GetSMAASettings() { return m_SMAASettings; }
	float& GetOpacity() { return m_Opacity; }
	GTAOData& GetGTAOData() { return m_GTAOData; }
	// Whether ambient occlusion runs at half the view's size; its targets follow at the next re-creation.
	bool& GetAOHalfRes() { return m_AOHalfRes; }
	// Re-creates the size-dependent targets at the next BeginScene, as a viewport resize does;
	// nothing before the renderer has a size.
	void MarkTargetsForRecreation()
	{
		if (m_RenderWidth != 0 && m_RenderHeight != 0)
			m_ResizePending = true;
	}
	RendererDataUniforms& GetRendererData() { return m_RendererDataRecord; }

	const Statistics& GetStatistics() const { return m_Statistics; }
	// Rewritten by every flush; writable for owners that report figures of their own.
	Statistics& GetStatistics() { return m_Statistics; }
	const UploadSizes& GetLastUploadSizes() const { return m_LastUploadSizes; }
	// The queue of debug shapes (script drawings among them) for the view's next frame.
	const Ref<DebugRenderer>& GetDebugRenderer() const { return m_DebugRenderer; }
	// World-space (scene camera) and screen-space 2D renderers; null without a graphics device.
	const Ref<Renderer2D>& GetRenderer2D() const { return m_Renderer2D; }
	const Ref<Renderer2D>& GetScreenSpaceRenderer2D() const { return m_ScreenSpaceRenderer2D; }
	const Ref<RenderCommandBuffer>& GetCommandBuffer() const { return m_CommandBuffer; }
	const Ref<StorageBufferSet>& GetInstanceTransformBuffer() const { return m_InstanceTransformBuffer; }
	const Ref<StorageBufferSet>& GetObjectIndexBuffer() const { return m_ObjectIndexBuffer; }

	// The frame's scene data; the shadow passes fill its shadow slots and cascade volumes.
	SceneInfo& GetFrameInfo() { return m_FrameInfo; }
	const CameraUniforms& GetCameraRecord() const { return m_CameraRecord; }
	const SceneUniforms& GetSceneRecord() const { return m_SceneRecord; }
	const ScreenUniforms& GetScreenRecord() const { return m_ScreenRecord; }
	const PointLightBuffer& GetPointLightRecord() const { return *m_PointLights; }
	const SpotLightBuffer& GetSpotLightRecord() const { return *m_SpotLights; }
	const AreaLightBuffer& GetAreaLightRecord() const { return *m_AreaLights; }

	// The frame containers, in key order.
	const std::vector<TransformVertexData>& GetTransforms() const { return m_Transforms; }
	const MeshKeyMap<TransformMapData>& GetTransformMap() const { return m_TransformMap; }
	const MeshKeyMap<ShadowTransformMapData>& GetShadowTransformMap() const { return m_ShadowTransformMap; }
	const MeshKeyMap<BoneTransformsMapData>& GetBoneTransformMap() const { return m_BoneTransformMap; }
	const MeshKeyMap<DrawCommand>& GetDrawList() const { return m_DrawList; }
	const MeshKeyMap<DrawCommand>& GetTransparentDrawList() const { return m_TransparentDrawList; }
	const MeshKeyMap<DrawCommand>& GetSelectedMeshDrawList() const { return m_SelectedMeshDrawList; }
	const MeshKeyMap<DrawCommand>& GetShadowPassDrawList() const { return m_ShadowPassDrawList; }
	const MeshKeyMap<StaticDrawCommand>& GetStaticMeshDrawList() const { return m_StaticMeshDrawList; }
	const MeshKeyMap<StaticDrawCommand>& GetTransparentStaticMeshDrawList() const { return m_TransparentStaticMeshDrawList; }
	const MeshKeyMap<StaticDrawCommand>& GetSelectedStaticMeshDrawList() const { return m_SelectedStaticMeshDrawList; }
	const MeshKeyMap<StaticDrawCommand>& GetStaticMeshShadowPassDrawList() const { return m_StaticMeshShadowPassDrawList; }

	bool IsReady() const { return m_Ready; }
	bool IsFrameActive() const { return m_FrameActive; }
	bool IsResizePending() const { return m_ResizePending; }
	uint32_t GetRenderWidth() const { return m_RenderWidth; }
	uint32_t GetRenderHeight() const { return m_RenderHeight; }

	// Joins the renderer worker threads (none are started today). Any thread.
	static void WaitForThreads();
	static void BeginGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer, const std::string& label, const glm::vec4& color = {});
	static void EndGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer);

	// Light-culling tiles of a render size: ((w + 16) / 16, (h + 16) / 16), and the bytes of one
	// tile-list buffer (66 per tile, the total rounded up to whole 32-bit words).
	static glm::uvec2 LightCullingTileCount(uint32_t width, uint32_t height);
	static uint32_t VisibleLightIndicesSize(glm::uvec2 tiles);
	// Shadow map texels per side for a ShadowResolutionSetting.
	static uint32_t ShadowMapResolution(int32_t setting);

	// Pure helpers of the frame's records.
	static CameraUniforms MakeCameraRecord(const SceneRendererCamera& camera);
	static ScreenUniforms MakeScreenRecord(uint32_t width, uint32_t height);
	static SceneUniforms MakeSceneRecord(const DirectionalLight& light, const glm::mat4& view, float environmentIntensity);
	// Matrices of "SpotShadowData" uploaded: the spot count, or 16 + 6 per point shadow when
	// there are point shadows and that is more; capped at the buffer's 1024.
	static uint32_t SpotShadowMatrixCount(uint32_t spotLightCount, uint32_t pointShadowCount);
	// The error material's colour at time t (seconds): albedo, emission and roughness.
	struct ErrorPulse
	{
		glm::vec3 Albedo;
		float Emission;
		float Roughness;
	};
	static ErrorPulse ErrorMaterialPulse(float time);

private:
	void InitGpuResources();
	// Pass objects, in creation order.
	void InitPreDepth();
	void InitGeometry();
	void InitLightCulling();
	void InitDeferredLighting();
	void InitSkybox();
	void InitComposite();
	void InitShadowImages();
	Ref<Pipeline> MakeMeshPipeline(const std::string& shader, Ref<Framebuffer> target, bool skinned, const std::string& debugName);
	Ref<MaterialPass> MakeMeshMaterialPass(Ref<Pipeline> pipeline, bool skinned, const std::string& debugName);

	// The frame's passes, in flush order.
	void ClearPlaceholderImages();
	void ShadowMapPass();
	void SpotShadowMapPass();
	void PreDepthPass();
	void LightCullingPass();
	void GeometryPass();
	void SkyboxPass();
	void DeferredLightingPass();
	void CompositePass();
	// Each submission of a list whose entries pass `filter`, through `draw` with the filled command.
	template<typename List, typename Filter, typename Draw>
	void ForEachDraw(const List& list, bool addInstanceOffset, Filter filter, Draw draw) const;
	void BindEnvironment();
	void InitEffectSettings();
	void InitOptions();
	static void EnsureSharedMaterials();
	static void PulseErrorMaterial(float time);
	void Resize();
	void CopyLights(const LightEnvironment& lights);
	void PreRender();
	void UpdateStatistics();
	void ClearFrame();
	void LogRefusal(bool& loggedThisFrame, const char* what);

	// Submission steps.
	struct ResolvedMaterial
	{
		UUID Handle = 0;
		Ref<MaterialAsset> Asset;
	};
	ResolvedMaterial ResolveMaterial(uint32_t slot, const Ref<MaterialTable>& submitted, const MaterialTable* meshTable,
		const std::vector<UUID>* sourceMaterials) const;
	bool CastsShadows(const ResolvedMaterial& material) const;
	// Shadow views the sphere reaches this frame, as bits 0 to 27.
	uint32_t ShadowViewsReached(const BoundingSphere& sphere) const;
	// Object indices the flush will upload for an instance in `views` plus its main-view entry.
	uint32_t UploadedIndexCount(uint32_t views, bool visible) const;
	// Whether an instance with these needs still fits; counts and logs a refusal otherwise.
	bool ReserveInstance(uint32_t objectIndices, uint32_t boneMatrices);
	void RecordShadowViews(const MeshKey& key, uint32_t views, uint32_t transformIndex);
	std::vector<uint32_t> TakeIndexVector();
	std::vector<glm::mat4> TakeBoneVector();
	void CopyToBoneTransformStorage(const MeshKey& key, const Ref<MeshSource>& meshSource, const std::vector<glm::mat4>& boneTransforms);
	void ReleaseFrameContainers();
	// Takes back an uploaded transform list when the current one has no storage, and an index
	// list into `objectIndices` when given.
	void TakeReturnedLists(std::vector<uint32_t>* objectIndices);

	Ref<Scene> m_Scene;
	SceneRendererSpecification m_Specification;
	SceneRendererOptions m_Options;
	SceneRendererShadowSettings m_ShadowSettings;
	SceneRendererBloomSettings m_BloomSettings;
	SceneRendererDOFSettings m_DOFSettings;
	SceneRendererSMAASettings m_SMAASettings;
	bool m_AOHalfRes = false;
	float m_Opacity = 1.0f;
	GTAOData m_GTAOData;
	float m_LineWidth = 2.0f; // pixels

	Ref<RenderCommandBuffer> m_CommandBuffer;
	Ref<RenderCommandBuffer> m_UploadCommandBuffer;
	Ref<Renderer2D> m_Renderer2D;
	Ref<Renderer2D> m_ScreenSpaceRenderer2D;
	Ref<DebugRenderer> m_DebugRenderer = Ref<DebugRenderer>::Create();
	Ref<Shader> m_CompositeShader;
	Ref<Material> m_CompositeMaterial;
	Ref<Framebuffer> m_PreDepthFramebuffer;
	Ref<RenderPass> m_PreDepthPass;
	Ref<Framebuffer> m_CompositeFramebuffer;
	Ref<RenderPass> m_CompositePass;
	std::array<Ref<MaterialPass>, 4> m_WireframePasses; // made by the geometry passes

	// Depth pre-pass.
	Ref<Framebuffer> m_PreDepthAnimFramebuffer;
	Ref<Pipeline> m_PreDepthPipeline;
	Ref<Pipeline> m_PreDepthAnimPipeline;
	Ref<Material> m_PreDepthMaterial;
	Ref<MaterialPass> m_PreDepthMaterialPass;
	Ref<MaterialPass> m_PreDepthAnimMaterialPass;

	// G-buffer, selection mask, wireframes.
	Ref<Framebuffer> m_GeometryFramebuffer;
	Ref<Framebuffer> m_GeometryDrawFramebuffer;
	Ref<Pipeline> m_GeometryPipeline;
	Ref<Pipeline> m_GeometryAnimPipeline;
	Ref<MaterialPass> m_GeometryMaterialPass;
	Ref<MaterialPass> m_GeometryAnimMaterialPass;
	Ref<RenderPass> m_GeometryPass;
	Ref<Framebuffer> m_SelectionFramebuffer;
	Ref<Framebuffer> m_SelectionAnimFramebuffer;
	Ref<Pipeline> m_SelectionPipeline;
	Ref<Pipeline> m_SelectionAnimPipeline;
	Ref<MaterialPass> m_SelectionMaterialPass;
	Ref<MaterialPass> m_SelectionAnimMaterialPass;
	Ref<Material> m_SelectionMaterial;
	Ref<RenderPass> m_SelectionPass;
	std::array<Ref<Pipeline>, 4> m_WireframePipelines;
	Ref<Material> m_WireframeMaterial;

	// Light culling.
	Ref<StorageBufferSet> m_VisibleLightIndices;
	Ref<StorageBufferSet> m_VisibleLightIndicesTransparent;
	Ref<Material> m_LightCullingMaterial;
	Ref<PipelineCompute> m_LightCullingPipeline;
	Ref<ComputePass> m_LightCullingComputePass;
	Ref<ComputePass> m_LightCullingTransparentComputePass;
	glm::uvec3 m_LightCullingWorkGroups{ 1, 1, 1 };

	// Deferred lighting and the sky behind it.
	Ref<Framebuffer> m_DeferredLightingFramebuffer;
	Ref<Pipeline> m_DeferredLightingPipeline;
	Ref<MaterialPass> m_DeferredLightingMaterialPass;
	Ref<Material> m_DeferredLightingMaterial;
	Ref<RenderPass> m_DeferredLightingRenderPass;
	Ref<Framebuffer> m_SkyboxFramebuffer;
	Ref<Pipeline> m_SkyboxPipeline;
	Ref<Material> m_SkyboxMaterial;
	Ref<MaterialPass> m_SkyboxMaterialPass;
	Ref<RenderPass> m_SkyboxPass;

	// Composite, depth of field, overlays and the images they read before their passes exist.
	Ref<Pipeline> m_CompositePipeline;
	Ref<MaterialPass> m_CompositeMaterialPass;
	Ref<Framebuffer> m_DOFFramebuffer;
	Ref<Pipeline> m_DOFPipeline;
	Ref<Material> m_DOFMaterial;
	Ref<MaterialPass> m_DOFMaterialPass;
	Ref<RenderPass> m_DOFPass;
	Ref<Framebuffer> m_CompositingFramebuffer;
	Ref<RenderPass> m_CompositingPass;
	std::array<Ref<Image2D>, 3> m_BloomTextures;
	Ref<Texture2D> m_BloomDirtTexture;
	Ref<Image2D> m_AOImage;
	bool m_PlaceholderImagesCleared = false;
	Ref<Framebuffer> m_EdgeDetectionFramebuffer;
	Ref<RenderPass> m_EdgeDetectionPass;

	// Shadow maps (shared by renderers of the same resolution).
	Ref<Image2D> m_ShadowCascadeImage;
	Ref<Image2D> m_SpotShadowAtlas;

	Ref<UniformBufferSet> m_CameraUniforms;
	Ref<UniformBufferSet> m_ShadowUniforms;
	Ref<UniformBufferSet> m_SceneUniforms;
	Ref<UniformBufferSet> m_RendererDataUniforms;
	Ref<UniformBufferSet> m_ScreenDataUniforms;
	Ref<StorageBufferSet> m_PointLightBuffer;
	Ref<StorageBufferSet> m_SpotLightBuffer;
	Ref<StorageBufferSet> m_AreaLightBuffer;
	Ref<StorageBufferSet> m_SpotShadowBuffer;
	Ref<StorageBufferSet> m_PointShadowBuffer;
	Ref<StorageBufferSet> m_BoneTransformBuffer;
	Ref<StorageBufferSet> m_InstanceTransformBuffer;
	Ref<StorageBufferSet> m_ObjectIndexBuffer;

	// CPU copies of the GPU records, fixed size so that a frame allocates no light storage.
	CameraUniforms m_CameraRecord{};
	SceneUniforms m_SceneRecord{};
	ScreenUniforms m_ScreenRecord{};
	ShadowUniforms m_ShadowRecord{};
	RendererDataUniforms m_RendererDataRecord{};
	std::unique_ptr<PointLightBuffer> m_PointLights = std::make_unique<PointLightBuffer>();
	std::unique_ptr<SpotLightBuffer> m_SpotLights = std::make_unique<SpotLightBuffer>();
	std::unique_ptr<AreaLightBuffer> m_AreaLights = std::make_unique<AreaLightBuffer>();
	std::unique_ptr<std::array<glm::mat4, SceneRendererLimits::MaxSpotShadowMatrices>> m_SpotShadowMatrices =
		std::make_unique<std::array<glm::mat4, SceneRendererLimits::MaxSpotShadowMatrices>>();
	std::array<PointShadowEntry, SceneRendererLimits::MaxPointShadows> m_PointShadowEntries{};
	std::unique_ptr<glm::mat4[]> m_BoneTransformStaging; // MaxBoneMatrices

	SceneInfo m_FrameInfo;
	uint32_t m_RenderWidth = 0; // pixels
	uint32_t m_RenderHeight = 0;
	float m_InverseRenderWidth = 0.0f;
	float m_InverseRenderHeight = 0.0f;
	bool m_ResizePending = false;
	bool m_FrameActive = false;
	std::atomic<bool> m_GpuResourcesReady = false; // written by a render command, read by BeginScene
	bool m_Ready = false;

	Statistics m_Statistics;
	UploadSizes m_LastUploadSizes;
	bool m_LoggedInstanceRefusal = false;
	bool m_LoggedLightRefusal = false;
	uint32_t m_RefusedInstances = 0;
	uint32_t m_DroppedLights = 0;
	uint32_t m_ObjectIndexCount = 0; // indices the flush will upload for this frame's submissions
	uint32_t m_BoneMatrixCount = 0;

	// Frame containers: map nodes from a pool that keeps its blocks, index and bone vectors
	// handed back to free lists at the flush, so that a steady frame allocates nothing.
	std::pmr::unsynchronized_pool_resource m_FramePool;
	std::vector<std::vector<uint32_t>> m_FreeIndexVectors;
	std::vector<std::vector<glm::mat4>> m_FreeBoneVectors;
	std::vector<TransformVertexData> m_Transforms;
	// Lists the upload command took over come back once uploaded (render thread), so their
	// storage serves later frames.
	std::mutex m_ReturnedListsMutex;
	std::vector<std::vector<TransformVertexData>> m_ReturnedTransformLists;
	std::vector<std::vector<uint32_t>> m_ReturnedIndexLists;
	MeshKeyMap<TransformMapData> m_TransformMap{ &m_FramePool };
	MeshKeyMap<ShadowTransformMapData> m_ShadowTransformMap{ &m_FramePool };
	MeshKeyMap<BoneTransformsMapData> m_BoneTransformMap{ &m_FramePool };
	MeshKeyMap<DrawCommand> m_DrawList{ &m_FramePool };
	MeshKeyMap<DrawCommand> m_TransparentDrawList{ &m_FramePool };
	MeshKeyMap<DrawCommand> m_SelectedMeshDrawList{ &m_FramePool };
	MeshKeyMap<DrawCommand> m_ShadowPassDrawList{ &m_FramePool };
	MeshKeyMap<StaticDrawCommand> m_StaticMeshDrawList{ &m_FramePool };
	MeshKeyMap<StaticDrawCommand> m_TransparentStaticMeshDrawList{ &m_FramePool };
	MeshKeyMap<StaticDrawCommand> m_SelectedStaticMeshDrawList{ &m_FramePool };
	MeshKeyMap<StaticDrawCommand> m_StaticMeshShadowPassDrawList{ &m_FramePool };
	MeshKeyMap<StaticDrawCommand> m_StaticColliderDrawList{ &m_FramePool };
	MeshKeyMap<DrawCommand> m_ColliderDrawList{ &m_FramePool };
	MeshKeyMap<StaticDrawCommand> m_BoneDebugDrawList{ &m_FramePool };
};

} // namespace Vorna
