// The scene renderer's GPU records: the uniform blocks "Camera", "SceneData", "ScreenData",
// "ShadowData" and "RendererData", the light records of "PointLightData", "SpotLightData" and
// "AreaLightData" and the point-shadow entries of "PointShadowData". Read by C++ and by GLSL (the
// shader packer puts `src` on the include path), so both sides share one declaration:
// - every field is a 32-bit word or a vector/matrix of them; flags are `uint` words holding 0 or 1;
// - a GLSL program that reads a uniform block defines its layout first, for example
//   `#define VN_CAMERA_LAYOUT layout(std140, set = 1, binding = 0)`, and gets the block (whose
//   name is the binding name) with one instance; C++ gets a plain struct of the same bytes;
// - the C++ side checks every size and offset below at compile time.
#ifndef VORNA_SCENE_RENDERER_RECORDS_H
#define VORNA_SCENE_RENDERER_RECORDS_H

#ifdef __cplusplus
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>

// C++ reads the GLSL type names in this namespace only.
namespace Vorna::SceneRendererRecords {
using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using uvec2 = glm::uvec2;
using mat4 = glm::mat4;
using uint = uint32_t;

#define VN_INIT(value) = value
#define VN_UNIFORM_RECORD(cppName, blockName, layout) struct cppName
#define VN_UNIFORM_RECORD_END(instance) ;
#else
#define VN_INIT(value)
#define VN_UNIFORM_RECORD(cppName, blockName, layout) layout uniform blockName
#define VN_UNIFORM_RECORD_END(instance) instance;
#endif

// Capacities of the light buffers.
#define VN_MAX_POINT_LIGHTS 1024
#define VN_MAX_SPOT_LIGHTS 1024
#define VN_MAX_AREA_LIGHTS 32
#define VN_MAX_POINT_SHADOWS 8
#define VN_SOFT_SHADOW_SAMPLES 32

// The per-tile light lists of light culling, read by every lit shader: square tiles of
// VN_LIGHT_TILE_SIZE pixels, each VN_LIGHT_TILE_BYTES bytes of 16-bit words: the count, then up
// to VN_MAX_LIGHTS_PER_TILE entries. An entry below VN_SPOT_LIGHT_ENTRY_BASE is a point light's
// index, one at or above it the spot light (entry - VN_SPOT_LIGHT_ENTRY_BASE). Tiles follow each
// other row by row, so a tile may start in the middle of a 32-bit word.
#define VN_LIGHT_TILE_SIZE 16
#define VN_MAX_LIGHTS_PER_TILE 32
#define VN_LIGHT_TILE_HALFWORDS 33
#define VN_LIGHT_TILE_BYTES 66
#define VN_SPOT_LIGHT_ENTRY_BASE 1024

// What one unit of the G-buffer's emission word stands for: the lighting pass multiplies the stored
// value (0 to 1) by it, so emission up to this value is kept.
#define VN_EMISSION_SCALE 10.0

// A point light, element of "PointLightData" (64 bytes).
struct PointLight
{
	vec3 Position VN_INIT(vec3(0.0f)); // world
	float Intensity VN_INIT(0.0f);
	vec3 Radiance VN_INIT(vec3(0.0f));
	float MinRadius VN_INIT(0.001f);
	float Radius VN_INIT(25.0f);
	float Falloff VN_INIT(1.0f);
	float LightSize VN_INIT(0.1f);
	uint CastsShadows VN_INIT(0u);
	int ShadowIndex VN_INIT(-1); // point-shadow rank 0 to 7; -1 none
	uint SoftShadows VN_INIT(0u);
	uint Reserved0 VN_INIT(0u);
	uint Reserved1 VN_INIT(0u);
};

// A spot light, element of "SpotLightData" (80 bytes). The cone opens along -Direction.
struct SpotLight
{
	vec3 Position VN_INIT(vec3(0.0f)); // world
	float Intensity VN_INIT(0.0f);
	vec3 Direction VN_INIT(vec3(0.0f)); // unit
	float AngleAttenuation VN_INIT(0.0f);
	vec3 Radiance VN_INIT(vec3(0.0f));
	float Range VN_INIT(0.1f);
	float Angle VN_INIT(0.0f); // full cone angle, degrees
	float Falloff VN_INIT(1.0f);
	int ShadowIndex VN_INIT(0); // spot-shadow rank 0 to 15; -1 none
	uint SoftShadows VN_INIT(1u);
	uint CastsShadows VN_INIT(1u);
#ifdef __cplusplus
	vec2 ShadowAtlasOffset VN_INIT(vec2(0.0f)); // atlas texture coordinates
#else
	// A vec2 at offset 68 is not std430-aligned: two floats hold it.
	float ShadowAtlasOffsetU;
	float ShadowAtlasOffsetV;
#endif
	float ShadowAtlasScale VN_INIT(0.5f);
};

// An area light, element of "AreaLightData" (64 bytes).
struct AreaLight
{
	vec3 Position VN_INIT(vec3(0.0f)); // world, the light's centre
	float Intensity VN_INIT(1.0f);
	vec3 Radiance VN_INIT(vec3(1.0f));
	float SizeX VN_INIT(1.0f); // extent along AxisX
	vec3 AxisX VN_INIT(vec3(1.0f, 0.0f, 0.0f)); // unit, world
	float SizeY VN_INIT(1.0f); // extent along AxisY
	vec3 AxisY VN_INIT(vec3(0.0f, 1.0f, 0.0f)); // unit, world
	uint Flags VN_INIT(0u); // shape * 2 + two-sided bit
};

// One point-shadow atlas entry of "PointShadowData" (32 bytes).
struct PointShadowEntry
{
	vec4 AtlasRect VN_INIT(vec4(0.0f)); // u, v, width, height in atlas texture coordinates
	float Bias0 VN_INIT(0.05f);
	float Bias1 VN_INIT(0.05f);
	uint Reserved0 VN_INIT(0u);
	uint Reserved1 VN_INIT(0u);
};

#if defined(__cplusplus) || defined(VN_CAMERA_LAYOUT)
// "Camera" (432 bytes). P is the reversed-depth projection, V the view matrix.
VN_UNIFORM_RECORD(CameraData, Camera, VN_CAMERA_LAYOUT)
{
	mat4 ViewProjection;        // P * V
	mat4 InverseViewProjection; // inverse(V) * inverse(P)
	mat4 Projection;
	mat4 InverseProjection;
	mat4 View;
	mat4 InverseView;
	vec2 NdcToViewScale;
	vec2 NdcToViewOffset;
	vec2 DepthUnpack;
	vec2 TanHalfFov;
	uint IsOrthographic;
	uint Padding0;
	uint Padding1;
	uint Padding2;
}
VN_UNIFORM_RECORD_END(u_Camera)
#endif

#if defined(__cplusplus) || defined(VN_SCENE_DATA_LAYOUT)
// "SceneData" (48 bytes): the first directional light, the camera position and the environment.
VN_UNIFORM_RECORD(SceneData, SceneData, VN_SCENE_DATA_LAYOUT)
{
	vec3 DirectionalLightDirection;
	float DirectionalLightShadowAmount;
	vec3 DirectionalLightRadiance;
	float DirectionalLightIntensity;
	vec3 CameraPosition; // world
	float EnvironmentMapIntensity;
}
VN_UNIFORM_RECORD_END(u_Scene)
#endif

#if defined(__cplusplus) || defined(VN_SCREEN_DATA_LAYOUT)
// "ScreenData" (32 bytes), from the render size w x h in pixels.
VN_UNIFORM_RECORD(ScreenData, ScreenData, VN_SCREEN_DATA_LAYOUT)
{
	vec2 InverseSize;     // (1/w, 1/h)
	vec2 Size;            // (w, h)
	vec2 InverseHalfSize; // (2/w, 2/h)
	vec2 HalfSize;        // (w / 2, h / 2) in whole pixels
}
VN_UNIFORM_RECORD_END(u_ScreenData)
#endif

#if defined(__cplusplus) || defined(VN_SHADOW_DATA_LAYOUT)
// "ShadowData" (512 bytes): the directional shadow cascades.
VN_UNIFORM_RECORD(ShadowData, ShadowData, VN_SHADOW_DATA_LAYOUT)
{
	mat4 LightViewProjection[4];
	mat4 LightView[4];
}
VN_UNIFORM_RECORD_END(u_DirShadow)
#endif

#if defined(__cplusplus) || defined(VN_RENDERER_DATA_LAYOUT)
// "RendererData" (612 bytes): the renderer's shadow settings, edited in place by the editor.
VN_UNIFORM_RECORD(RendererData, RendererData, VN_RENDERER_DATA_LAYOUT)
{
	vec4 CascadeSplitDepths VN_INIT(vec4(0.0f));
	uint TileCountX VN_INIT(0u);
	uint TileCountY VN_INIT(0u);
	uint ShowCascades VN_INIT(0u);
	uint SoftShadows VN_INIT(1u);
	float SoftShadowScale VN_INIT(1.0f);
	float MaxShadowDistance VN_INIT(200.0f);
	float ShadowFade VN_INIT(1.0f);
	uint CascadeFading VN_INIT(1u);
	float CascadeTransitionFade VN_INIT(1.0f);
	uint ShowLightComplexity VN_INIT(0u);
	float SpotLightShadowSize VN_INIT(0.001f);
	float DirLightAngularSize VN_INIT(1.0f);
	uvec2 ShadowSampleCounts VN_INIT(uvec2(16u));
	float ContactHardening VN_INIT(1.0f);
	uint Padding0 VN_INIT(0u);
	vec4 CascadePenumbraScale VN_INIT(vec4(0.0f));
	vec4 SoftShadowSamples[VN_SOFT_SHADOW_SAMPLES];
	float Time VN_INIT(0.0f); // seconds since the application started
}
VN_UNIFORM_RECORD_END(u_RendererData)
#endif

#ifdef __cplusplus
} // namespace Vorna::SceneRendererRecords

namespace Vorna {
using SceneRendererRecords::AreaLight;
using SceneRendererRecords::PointLight;
using SceneRendererRecords::PointShadowEntry;
using SceneRendererRecords::SpotLight;
using CameraUniforms = SceneRendererRecords::CameraData;
using SceneUniforms = SceneRendererRecords::SceneData;
using ScreenUniforms = SceneRendererRecords::ScreenData;
using ShadowUniforms = SceneRendererRecords::ShadowData;
using RendererDataUniforms = SceneRendererRecords::RendererData;
} // namespace Vorna

namespace Vorna::SceneRendererRecords {
static_assert(VN_LIGHT_TILE_BYTES == 2 * VN_LIGHT_TILE_HALFWORDS && VN_LIGHT_TILE_HALFWORDS == 1 + VN_MAX_LIGHTS_PER_TILE);
static_assert(VN_SPOT_LIGHT_ENTRY_BASE >= VN_MAX_POINT_LIGHTS && VN_SPOT_LIGHT_ENTRY_BASE + VN_MAX_SPOT_LIGHTS <= 0xFFFF);
#define VN_CHECK_OFFSET(record, field, offset) static_assert(offsetof(record, field) == offset, #record "::" #field " is not at " #offset)
static_assert(sizeof(PointLight) == 64);
VN_CHECK_OFFSET(PointLight, Intensity, 12);
VN_CHECK_OFFSET(PointLight, Radiance, 16);
VN_CHECK_OFFSET(PointLight, MinRadius, 28);
VN_CHECK_OFFSET(PointLight, Radius, 32);
VN_CHECK_OFFSET(PointLight, Falloff, 36);
VN_CHECK_OFFSET(PointLight, LightSize, 40);
VN_CHECK_OFFSET(PointLight, CastsShadows, 44);
VN_CHECK_OFFSET(PointLight, ShadowIndex, 48);
VN_CHECK_OFFSET(PointLight, SoftShadows, 52);
static_assert(sizeof(SpotLight) == 80);
VN_CHECK_OFFSET(SpotLight, Intensity, 12);
VN_CHECK_OFFSET(SpotLight, Direction, 16);
VN_CHECK_OFFSET(SpotLight, AngleAttenuation, 28);
VN_CHECK_OFFSET(SpotLight, Radiance, 32);
VN_CHECK_OFFSET(SpotLight, Range, 44);
VN_CHECK_OFFSET(SpotLight, Angle, 48);
VN_CHECK_OFFSET(SpotLight, Falloff, 52);
VN_CHECK_OFFSET(SpotLight, ShadowIndex, 56);
VN_CHECK_OFFSET(SpotLight, SoftShadows, 60);
VN_CHECK_OFFSET(SpotLight, CastsShadows, 64);
VN_CHECK_OFFSET(SpotLight, ShadowAtlasOffset, 68);
VN_CHECK_OFFSET(SpotLight, ShadowAtlasScale, 76);
static_assert(sizeof(AreaLight) == 64);
VN_CHECK_OFFSET(AreaLight, Intensity, 12);
VN_CHECK_OFFSET(AreaLight, Radiance, 16);
VN_CHECK_OFFSET(AreaLight, SizeX, 28);
VN_CHECK_OFFSET(AreaLight, AxisX, 32);
VN_CHECK_OFFSET(AreaLight, SizeY, 44);
VN_CHECK_OFFSET(AreaLight, AxisY, 48);
VN_CHECK_OFFSET(AreaLight, Flags, 60);
static_assert(sizeof(PointShadowEntry) == 32);
VN_CHECK_OFFSET(PointShadowEntry, Bias0, 16);
VN_CHECK_OFFSET(PointShadowEntry, Bias1, 20);
static_assert(sizeof(CameraData) == 432);
VN_CHECK_OFFSET(CameraData, InverseViewProjection, 64);
VN_CHECK_OFFSET(CameraData, Projection, 128);
VN_CHECK_OFFSET(CameraData, InverseProjection, 192);
VN_CHECK_OFFSET(CameraData, View, 256);
VN_CHECK_OFFSET(CameraData, InverseView, 320);
VN_CHECK_OFFSET(CameraData, NdcToViewScale, 384);
VN_CHECK_OFFSET(CameraData, NdcToViewOffset, 392);
VN_CHECK_OFFSET(CameraData, DepthUnpack, 400);
VN_CHECK_OFFSET(CameraData, TanHalfFov, 408);
VN_CHECK_OFFSET(CameraData, IsOrthographic, 416);
static_assert(sizeof(SceneData) == 48);
VN_CHECK_OFFSET(SceneData, DirectionalLightShadowAmount, 12);
VN_CHECK_OFFSET(SceneData, DirectionalLightRadiance, 16);
VN_CHECK_OFFSET(SceneData, DirectionalLightIntensity, 28);
VN_CHECK_OFFSET(SceneData, CameraPosition, 32);
VN_CHECK_OFFSET(SceneData, EnvironmentMapIntensity, 44);
static_assert(sizeof(ScreenData) == 32);
VN_CHECK_OFFSET(ScreenData, Size, 8);
VN_CHECK_OFFSET(ScreenData, InverseHalfSize, 16);
VN_CHECK_OFFSET(ScreenData, HalfSize, 24);
static_assert(sizeof(ShadowData) == 512);
VN_CHECK_OFFSET(ShadowData, LightView, 256);
static_assert(sizeof(RendererData) == 612);
VN_CHECK_OFFSET(RendererData, TileCountX, 16);
VN_CHECK_OFFSET(RendererData, TileCountY, 20);
VN_CHECK_OFFSET(RendererData, ShowCascades, 24);
VN_CHECK_OFFSET(RendererData, SoftShadows, 28);
VN_CHECK_OFFSET(RendererData, SoftShadowScale, 32);
VN_CHECK_OFFSET(RendererData, MaxShadowDistance, 36);
VN_CHECK_OFFSET(RendererData, ShadowFade, 40);
VN_CHECK_OFFSET(RendererData, CascadeFading, 44);
VN_CHECK_OFFSET(RendererData, CascadeTransitionFade, 48);
VN_CHECK_OFFSET(RendererData, ShowLightComplexity, 52);
VN_CHECK_OFFSET(RendererData, SpotLightShadowSize, 56);
VN_CHECK_OFFSET(RendererData, DirLightAngularSize, 60);
VN_CHECK_OFFSET(RendererData, ShadowSampleCounts, 64);
VN_CHECK_OFFSET(RendererData, ContactHardening, 72);
VN_CHECK_OFFSET(RendererData, CascadePenumbraScale, 80);
VN_CHECK_OFFSET(RendererData, SoftShadowSamples, 96);
VN_CHECK_OFFSET(RendererData, Time, 608);
#undef VN_CHECK_OFFSET
} // namespace Vorna::SceneRendererRecords
#endif

#undef VN_INIT
#undef VN_UNIFORM_RECORD
#undef VN_UNIFORM_RECORD_END

#endif // VORNA_SCENE_RENDERER_RECORDS_H
