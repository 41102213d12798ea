// Copies every field of the scene renderer's GPU records, as GLSL reads them, into one word array
// in declaration order: equal to the C++ bytes when both sides lay the records out alike. The
// shared-records test's fixture.
#version 450

#pragma stage compute
#define VN_CAMERA_LAYOUT layout(std140, set = 1, binding = 0)
#define VN_SCENE_DATA_LAYOUT layout(std140, set = 1, binding = 1)
#define VN_SCREEN_DATA_LAYOUT layout(std140, set = 1, binding = 2)
#define VN_SHADOW_DATA_LAYOUT layout(std140, set = 1, binding = 3)
#define VN_RENDERER_DATA_LAYOUT layout(std140, set = 1, binding = 4)
#include "Vorna/Renderer/SceneRendererRecords.h"

layout(local_size_x = 1) in;

layout(std430, set = 1, binding = 5) readonly buffer TestLights
{
	PointLight Points[2];
	SpotLight Spots[2];
	AreaLight Areas[2];
	PointShadowEntry Shadows[2];
} u_Lights;

layout(std430, set = 1, binding = 6) buffer TestWords
{
	uint Words[];
} o_Output;

uint s_Next = 0;
void PutU(uint value) { o_Output.Words[s_Next++] = value; }
void PutI(int value) { PutU(uint(value)); }
void PutF(float value) { PutU(floatBitsToUint(value)); }
void Put2(vec2 v) { PutF(v.x); PutF(v.y); }
void Put3(vec3 v) { PutF(v.x); PutF(v.y); PutF(v.z); }
void Put4(vec4 v) { PutF(v.x); PutF(v.y); PutF(v.z); PutF(v.w); }
void PutM(mat4 m) { for (int c = 0; c < 4; ++c) Put4(m[c]); }

void main()
{
	PutM(u_Camera.ViewProjection); PutM(u_Camera.InverseViewProjection); PutM(u_Camera.Projection);
	PutM(u_Camera.InverseProjection); PutM(u_Camera.View); PutM(u_Camera.InverseView);
	Put2(u_Camera.NdcToViewScale); Put2(u_Camera.NdcToViewOffset); Put2(u_Camera.DepthUnpack); Put2(u_Camera.TanHalfFov);
	PutU(u_Camera.IsOrthographic); PutU(u_Camera.Padding0); PutU(u_Camera.Padding1); PutU(u_Camera.Padding2);

	Put3(u_Scene.DirectionalLightDirection); PutF(u_Scene.DirectionalLightShadowAmount);
	Put3(u_Scene.DirectionalLightRadiance); PutF(u_Scene.DirectionalLightIntensity);
	Put3(u_Scene.CameraPosition); PutF(u_Scene.EnvironmentMapIntensity);

	Put2(u_ScreenData.InverseSize); Put2(u_ScreenData.Size); Put2(u_ScreenData.InverseHalfSize); Put2(u_ScreenData.HalfSize);

	for (int i = 0; i < 4; ++i) PutM(u_DirShadow.LightViewProjection[i]);
	for (int i = 0; i < 4; ++i) PutM(u_DirShadow.LightView[i]);

	Put4(u_RendererData.CascadeSplitDepths); PutU(u_RendererData.TileCountX); PutU(u_RendererData.TileCountY);
	PutU(u_RendererData.ShowCascades); PutU(u_RendererData.SoftShadows); PutF(u_RendererData.SoftShadowScale);
	PutF(u_RendererData.MaxShadowDistance); PutF(u_RendererData.ShadowFade); PutU(u_RendererData.CascadeFading);
	PutF(u_RendererData.CascadeTransitionFade); PutU(u_RendererData.ShowLightComplexity); PutF(u_RendererData.SpotLightShadowSize);
	PutF(u_RendererData.DirLightAngularSize); PutU(u_RendererData.ShadowSampleCounts.x); PutU(u_RendererData.ShadowSampleCounts.y);
	PutF(u_RendererData.ContactHardening); PutU(u_RendererData.Padding0); Put4(u_RendererData.CascadePenumbraScale);
	for (int i = 0; i < VN_SOFT_SHADOW_SAMPLES; ++i) Put4(u_RendererData.SoftShadowSamples[i]);
	PutF(u_RendererData.Time);

	for (int i = 0; i < 2; ++i)
	{
		PointLight p = u_Lights.Points[i];
		Put3(p.Position); PutF(p.Intensity); Put3(p.Radiance); PutF(p.MinRadius); PutF(p.Radius); PutF(p.Falloff);
		PutF(p.LightSize); PutU(p.CastsShadows); PutI(p.ShadowIndex); PutU(p.SoftShadows); PutU(p.Reserved0); PutU(p.Reserved1);
	}
	for (int i = 0; i < 2; ++i)
	{
		SpotLight s = u_Lights.Spots[i];
		Put3(s.Position); PutF(s.Intensity); Put3(s.Direction); PutF(s.AngleAttenuation); Put3(s.Radiance); PutF(s.Range);
		PutF(s.Angle); PutF(s.Falloff); PutI(s.ShadowIndex); PutU(s.SoftShadows); PutU(s.CastsShadows);
		PutF(s.ShadowAtlasOffsetU); PutF(s.ShadowAtlasOffsetV); PutF(s.ShadowAtlasScale);
	}
	for (int i = 0; i < 2; ++i)
	{
		AreaLight a = u_Lights.Areas[i];
		Put3(a.Position); PutF(a.Intensity); Put3(a.Radiance); PutF(a.SizeX); Put3(a.AxisX); PutF(a.SizeY); Put3(a.AxisY); PutU(a.Flags);
	}
	for (int i = 0; i < 2; ++i)
	{
		PointShadowEntry e = u_Lights.Shadows[i];
		Put4(e.AtlasRect); PutF(e.Bias0); PutF(e.Bias1); PutU(e.Reserved0); PutU(e.Reserved1);
	}
}
