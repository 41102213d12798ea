#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace Vorna {

// How a scene renderer is made; kept unchanged for its life.
struct SceneRendererSpecification
{
	float RenderScale = 1.0f;             // render size = viewport size * RenderScale
	int32_t SoftShadowSetting = 2;        // 2: soft shadows with 16 samples; other values: hard, 8
	int32_t ShadowResolutionSetting = 3;  // 1: 1024, 2: 2048, other values: 4096 texels
	bool EnableAmbientOcclusion = true;   // with AmbientOcclusionMethod 1 turns ambient occlusion on
	int32_t AmbientOcclusionMethod = 1;   // 1: ground-truth ambient occlusion
	int32_t AmbientOcclusionSetting = 2;  // 1: on at half resolution, 2: on at full resolution
	int32_t ReflectionSetting = 0;        // 1: reflections at half resolution, 2: full, other: off
	bool EnableAntiAliasing = true;       // initial SMAA switch
	uint32_t CascadeCount = 4;            // directional shadow cascades
	bool EnableEdgeDetection = false;
	bool EnableOutlinePass = true;
	uint32_t InitialWidth = 16;           // pixels: the size of every screen-sized target Init makes
	uint32_t InitialHeight = 16;
	// The owner calls FlushDrawList itself; the renderer then keeps one buffer per set, records no
	// GPU timings and flushes inside an immediate-submission bracket.
	bool ManualFlush = false;
};

// The screen-space reflection settings, sent whole as the tracing pass's push constants (52 bytes).
struct ReflectionSettings
{
	glm::vec2 DepthPyramidUvScale{ 0.0f };
	glm::vec2 FadeIn{ 0.1f, 0.15f };
	float Brightness = 0.7f;
	float DepthTolerance = 0.8f;
	float FacingReflectionsFading = 0.1f;
	int32_t MaxSteps = 70;
	uint32_t DepthPyramidTopMip = 0;
	float RoughnessDepthTolerance = 1.0f;
	uint32_t HalfRes = 1;
	uint32_t EnableConeTracing = 1;
	float LuminanceFactor = 1.0f;
};
static_assert(sizeof(ReflectionSettings) == 52);

// What the renderer draws, read every frame; owners change it in place through GetOptions.
struct SceneRendererOptions
{
	bool ShowGrid = true;
	bool ShowSelectedWireframe = false;
	bool ShowAnimationDebug = false;
	glm::vec4 BoneColor{ 0.325f, 0.909f, 0.996f, 1.0f };
	glm::vec4 SelectedBoneColor{ 1.0f, 0.5f, 0.0f, 1.0f };
	bool ShowPhysicsColliders = false;
	uint32_t PhysicsColliderMode = 0;
	bool ShowCollidersOnTop = false;
	glm::vec4 SimpleColliderColor{ 0.2f, 1.0f, 0.2f, 1.0f };
	glm::vec4 ComplexColliderColor{ 0.5f, 0.5f, 1.0f, 1.0f };
	bool EnableCascadeShadowCulling = true; // off: every shadow caster reaches all 28 shadow views
	bool EnableMainViewCulling = true;      // static instances outside the camera frustum are not drawn
	bool ShowFrustumOverlay = false;
	bool ShowSpotlightCoverage = false;
	bool ShowMujocoColliders = false;
	uint32_t MujocoColliderMode = 1;
	float ShadowTolerance = 1.0f;
	bool AOEnabled = false; // set by Init from the specification
	bool AOBentNormals = false;
	bool AOTemporalNoise = false;
	int32_t AOSampleCount = 1;   // used clamped to 1..3
	int32_t AODenoisePasses = 4; // 0..8
	float AOBilateralUpscaleSigma = 0.05f;
	bool AOCompareUpscale = false;
	bool AOVisibilityBitmask = false;
	float AOThickness = 0.5f;
	bool ShowAODebug = false;
	bool EnableSSR = false; // set by Init from the specification
	// Debug switch: deferred lighting evaluates every point and spot light at every pixel instead of
	// its tile's list (what the tile lists must reproduce).
	bool BruteForceLightCulling = false;
	int32_t ReflectionOcclusionMethod = 0;
	Vorna::ReflectionSettings ReflectionSettings;
};

// Directional shadow cascade settings.
struct SceneRendererShadowSettings
{
	float CascadeSplitLambda = 0.99f;
	float CascadeNearPlaneOffset = 0.0f;
	float CascadeFarPlaneOffset = 0.0f;
	float ScaleShadowCascadesToOrigin = 0.0f;
	bool UseManualCascadeSplits = false;
	glm::vec4 ManualCascadeSplits{ 0.1f, 0.2f, 0.3f, 1.0f };
};

struct SceneRendererBloomSettings
{
	bool Enabled = true;
	float Threshold = 1.25f;
	float Knee = 0.1f;
	float UpsampleScale = 1.0f;
	float Intensity = 1.0f;
	float DirtIntensity = 1.0f;
};

struct SceneRendererDOFSettings
{
	bool Enabled = false;
	float FocusDistance = 0.0f;
	float BlurSize = 1.0f;
};

struct SceneRendererSMAASettings
{
	bool Enabled = true;
	int32_t DebugView = 0;
	float Threshold = 0.1f;
	float ContrastAdaptation = 2.0f;
	float CornerRounding = 25.0f;
};


// The ground-truth ambient occlusion constants, sent whole as the main pass's push constants (80
// bytes). ViewScale, NoiseIndex, ShadowTolerance, SampleCount, FarClip, Thickness and
// VisibilityBitmask are rewritten every frame in which ambient occlusion is on; the rest are edited
// live by the renderer panel and by scripts.
struct GTAOData
{
	glm::vec2 ViewScale{ 0.0f };
	float EffectRadius = 0.5f;
	float EffectFalloffRange = 0.62f;
	float RadiusMultiplier = 1.46f;
	float FinalValuePower = 2.2f;
	float DenoiseBlurBeta = 1.2f;
	uint32_t HalfRes = 0; // boolean
	float SampleDistributionPower = 2.0f;
	float ThinOccluderCompensation = 0.0f;
	float DepthMIPSamplingOffset = 3.3f;
	int32_t NoiseIndex = 0;
	float ShadowTolerance = 1.0f; // copy of the option ShadowTolerance
	int32_t SampleCount = 1;
	float FarClip = 1000.0f;
	float Thickness = 0.5f;
	uint32_t VisibilityBitmask = 0;
	uint32_t Reserved[3] = {};
};
static_assert(sizeof(GTAOData) == 80);

} // namespace Vorna
