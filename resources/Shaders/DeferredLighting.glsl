// Lights the G-buffer into the HDR lighting image: the first directional light, the point and spot
// lights of the pixel's screen tile (or every light with the brute-force switch), the area lights
// through linearly transformed cosines, the environment's irradiance and pre-filtered radiance and
// the surface's emission. Pixels no opaque mesh covers are discarded, so the sky drawn before
// stays and an earlier frame's G-buffer content never shows. Shading happens in view space.
#version 450
#extension GL_EXT_samplerless_texture_functions : require

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;

void main()
{
	gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}

#pragma stage fragment
#define VN_CAMERA_LAYOUT layout(std140, set = 1, binding = 0)
#define VN_SCENE_DATA_LAYOUT layout(std140, set = 1, binding = 1)
#define VN_SCREEN_DATA_LAYOUT layout(std140, set = 1, binding = 2)
#define VN_SHADOW_DATA_LAYOUT layout(std140, set = 1, binding = 3)
#define VN_RENDERER_DATA_LAYOUT layout(std140, set = 1, binding = 4)
#define VN_POINT_LIGHTS_LAYOUT layout(std430, set = 1, binding = 5)
#define VN_SPOT_LIGHTS_LAYOUT layout(std430, set = 1, binding = 6)
#define VN_AREA_LIGHTS_LAYOUT layout(std430, set = 1, binding = 7)
#define VN_VISIBLE_LIGHTS_LAYOUT layout(std430, set = 1, binding = 8)
#include "SceneShading.glslh"

layout(std430, set = 1, binding = 9) readonly buffer SpotShadowData
{
	mat4 Matrices[];
} u_SpotShadows;

layout(std430, set = 1, binding = 10) readonly buffer PointShadowData
{
	PointShadowEntry Entries[VN_MAX_POINT_SHADOWS];
} u_PointShadows;

layout(set = 1, binding = 11) uniform texture2D u_GBufferAlbedo;
layout(set = 1, binding = 12) uniform texture2D u_GBufferViewNormals;
layout(set = 1, binding = 13) uniform texture2D u_GBufferMetalnessRoughness;
layout(set = 1, binding = 14) uniform texture2D u_DepthMap;
layout(set = 1, binding = 15) uniform texture2D u_LTCMatTexture;
layout(set = 1, binding = 16) uniform texture2D u_LTCAmpTexture;
layout(set = 1, binding = 17) uniform textureCube u_EnvRadianceTex;
layout(set = 1, binding = 18) uniform textureCube u_EnvIrradianceTex;
layout(set = 1, binding = 19) uniform texture2DArray u_ShadowMapTexture;
layout(set = 1, binding = 20) uniform texture2D u_SpotShadowTexture;
layout(set = 1, binding = 21) uniform sampler r_ShadowSampler;
layout(set = 1, binding = 22) uniform sampler r_PointSampler;
layout(set = 1, binding = 23) uniform texture2D u_BRDFLUTTexture;

layout(push_constant) uniform Deferred
{
	float EnvMapRotation;    // radians about +Y
	float EmissionScale;
	uint BruteForceLights;   // 1: every light for every pixel, the tile lists unread
} u_Deferred;

layout(location = 0) out vec4 o_Color;

struct Surface
{
	vec3 Position; // view space
	vec3 N;
	vec3 V;
	vec3 Albedo;
	float Metalness;
	float Roughness;
	float NdotV;
	vec3 F0;
};

vec3 FresnelSchlick(vec3 f0, float cosTheta)
{
	return f0 + (1.0 - f0) * pow(1.0 - cosTheta, 5.0);
}

vec3 FresnelSchlickRoughness(vec3 f0, float cosTheta, float roughness)
{
	return f0 + (max(vec3(1.0 - roughness), f0) - f0) * pow(1.0 - cosTheta, 5.0);
}

float DistributionGGX(float NdotH, float roughness)
{
	float a = roughness * roughness;
	float a2 = a * a;
	float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
	return a2 / max(PI * d * d, 1e-7);
}

float VisibilitySmithGGX(float NdotV, float NdotL, float roughness)
{
	float a = roughness * roughness;
	float v = NdotL * sqrt(NdotV * NdotV * (1.0 - a * a) + a * a);
	float l = NdotV * sqrt(NdotL * NdotL * (1.0 - a * a) + a * a);
	return 0.5 / max(v + l, 1e-7);
}

// Light arriving from direction L (unit, towards the light) with the given radiance.
vec3 ShadeLight(Surface s, vec3 L, vec3 radiance)
{
	float NdotL = max(dot(s.N, L), 0.0);
	if (NdotL <= 0.0)
		return vec3(0.0);
	vec3 H = normalize(L + s.V);
	float NdotH = max(dot(s.N, H), 0.0);
	vec3 F = FresnelSchlick(s.F0, max(dot(H, s.V), 0.0));
	vec3 specular = DistributionGGX(NdotH, s.Roughness) * VisibilitySmithGGX(s.NdotV, NdotL, s.Roughness) * F;
	vec3 diffuse = (1.0 - F) * (1.0 - s.Metalness) * s.Albedo / PI;
	return (diffuse + specular) * radiance * NdotL;
}

// ---- Shadows. Maps are cleared to 1.0 (nothing in the way) when no light casts.
float DirectionalShadow(Surface s)
{
	if (u_Scene.DirectionalLightShadowAmount <= 0.0 || u_RendererData.CascadeSplitDepths.w == 0.0)
		return 1.0;
	float viewDepth = -s.Position.z;
	int cascade = 0;
	for (int i = 0; i < 3; ++i)
		if (viewDepth > -u_RendererData.CascadeSplitDepths[i])
			cascade = i + 1;
	vec3 world = (u_Camera.InverseView * vec4(s.Position, 1.0)).xyz;
	vec4 shadowClip = u_DirShadow.LightViewProjection[cascade] * vec4(world, 1.0);
	vec3 coords = shadowClip.xyz / shadowClip.w;
	vec2 uv = coords.xy * 0.5 + 0.5;
	float lit = texture(sampler2DArrayShadow(u_ShadowMapTexture, r_ShadowSampler), vec4(uv, float(cascade), coords.z));
	return mix(1.0, lit, u_Scene.DirectionalLightShadowAmount);
}

float SpotShadow(SpotLight light, vec3 world)
{
	if (light.CastsShadows == 0u || light.ShadowIndex < 0)
		return 1.0;
	vec4 shadowClip = u_SpotShadows.Matrices[light.ShadowIndex] * vec4(world, 1.0);
	vec3 coords = shadowClip.xyz / shadowClip.w;
	vec2 uv = (coords.xy * 0.5 + 0.5) * light.ShadowAtlasScale + vec2(light.ShadowAtlasOffsetU, light.ShadowAtlasOffsetV);
	return texture(sampler2DShadow(u_SpotShadowTexture, r_ShadowSampler), vec3(uv, coords.z));
}

// Point shadows live in the atlas as octahedral maps of their cube.
float PointShadow(PointLight light, vec3 world)
{
	if (light.CastsShadows == 0u || light.ShadowIndex < 0 || light.ShadowIndex >= VN_MAX_POINT_SHADOWS)
		return 1.0;
	PointShadowEntry entry = u_PointShadows.Entries[light.ShadowIndex];
	vec3 toSurface = world - light.Position;
	float distance = length(toSurface);
	vec2 oct = EncodeViewNormal(toSurface / max(distance, 1e-6)) * 0.5 + 0.5;
	vec2 uv = entry.AtlasRect.xy + oct * entry.AtlasRect.zw;
	float reference = clamp(distance / max(light.Radius, 1e-4) - entry.Bias0 * 0.01, 0.0, 1.0);
	return texture(sampler2DShadow(u_SpotShadowTexture, r_ShadowSampler), vec3(uv, reference));
}

// ---- Punctual lights.
vec3 ShadePointLight(Surface s, uint index)
{
	PointLight light = u_PointLights.Lights[index];
	vec3 position = (u_Camera.View * vec4(light.Position, 1.0)).xyz;
	vec3 toLight = position - s.Position;
	float distance = length(toLight);
	float attenuation = PointLightAttenuation(distance, light.MinRadius, light.Radius, light.Falloff);
	if (attenuation <= 0.0)
		return vec3(0.0);
	vec3 world = (u_Camera.InverseView * vec4(s.Position, 1.0)).xyz;
	float shadow = PointShadow(light, world);
	return ShadeLight(s, toLight / distance, light.Radiance * light.Intensity * attenuation * shadow);
}

vec3 ShadeSpotLight(Surface s, uint index)
{
	SpotLight light = u_SpotLights.Lights[index];
	vec3 position = (u_Camera.View * vec4(light.Position, 1.0)).xyz;
	vec3 toLight = position - s.Position;
	float distance = length(toLight);
	float attenuation = PointLightAttenuation(distance, 0.001, light.Range, light.Falloff);
	if (attenuation <= 0.0)
		return vec3(0.0);
	vec3 L = toLight / distance;
	// The cone opens along -Direction (world); full angle in degrees.
	vec3 axis = normalize(mat3(u_Camera.View) * -light.Direction);
	float cosOuter = cos(radians(light.Angle * 0.5));
	float cosInner = cos(radians(light.Angle * 0.5 * (1.0 - clamp(light.AngleAttenuation, 0.0, 1.0))));
	float cone = smoothstep(cosOuter, max(cosInner, cosOuter + 1e-4), dot(-L, axis));
	if (cone <= 0.0)
		return vec3(0.0);
	vec3 world = (u_Camera.InverseView * vec4(s.Position, 1.0)).xyz;
	return ShadeLight(s, L, light.Radiance * light.Intensity * attenuation * cone * SpotShadow(light, world));
}

vec3 ShadeTileLight(Surface s, uint entry)
{
	if (entry >= uint(VN_SPOT_LIGHT_ENTRY_BASE))
		return ShadeSpotLight(s, entry - uint(VN_SPOT_LIGHT_ENTRY_BASE));
	return ShadePointLight(s, entry);
}

// ---- Area lights: linearly transformed cosines over the light's rectangle.
vec3 EdgeFormFactor(vec3 v1, vec3 v2)
{
	float x = dot(v1, v2);
	float y = abs(x);
	float a = 0.8543985 + (0.4965155 + 0.0145206 * y) * y;
	float b = 3.4175940 + (4.1616724 + y) * y;
	float v = a / b;
	float thetaOverSin = x > 0.0 ? v : 0.5 * inversesqrt(max(1.0 - x * x, 1e-7)) - v;
	return cross(v1, v2) * thetaOverSin;
}

float RectFormFactor(Surface s, mat3 inverseTransform, vec3 corners[4])
{
	vec3 T1 = normalize(s.V - s.N * dot(s.V, s.N));
	vec3 T2 = -cross(s.N, T1);
	mat3 toCosine = inverseTransform * transpose(mat3(T1, T2, s.N));
	vec3 c[4];
	for (int i = 0; i < 4; ++i)
		c[i] = normalize(toCosine * (corners[i] - s.Position));
	vec3 f = EdgeFormFactor(c[0], c[1]) + EdgeFormFactor(c[1], c[2]) + EdgeFormFactor(c[2], c[3]) + EdgeFormFactor(c[3], c[0]);
	float l = length(f);
	return max((l * l + f.z) / (l + 1.0), 0.0);
}

vec3 ShadeAreaLight(Surface s, uint index)
{
	AreaLight light = u_AreaLights.Lights[index];
	mat3 view = mat3(u_Camera.View);
	vec3 centre = (u_Camera.View * vec4(light.Position, 1.0)).xyz;
	vec3 ex = view * light.AxisX * (0.5 * light.SizeX);
	vec3 ey = view * light.AxisY * (0.5 * light.SizeY);
	bool twoSided = (light.Flags & 1u) != 0u;
	bool behind = dot(cross(ex, ey), s.Position - centre) < 0.0;
	if (behind && !twoSided)
		return vec3(0.0);
	// Seen from behind, a two-sided light's corners are walked the other way round, so that its
	// form factor keeps its sign.
	vec3 corners[4] = behind ? vec3[4](centre - ex - ey, centre - ex + ey, centre + ex + ey, centre + ex - ey)
							 : vec3[4](centre - ex - ey, centre + ex - ey, centre + ex + ey, centre - ex + ey);

	vec2 uv = vec2(s.Roughness, sqrt(1.0 - s.NdotV)) * (63.0 / 64.0) + 0.5 / 64.0;
	vec4 t1 = texture(sampler2D(u_LTCMatTexture, r_PointSampler), uv);
	vec4 t2 = texture(sampler2D(u_LTCAmpTexture, r_PointSampler), uv);
	mat3 inverseTransform = mat3(vec3(t1.x, 0.0, t1.y), vec3(0.0, 1.0, 0.0), vec3(t1.z, 0.0, t1.w));
	vec3 fresnel = s.F0 * t2.x + (1.0 - s.F0) * t2.y;
	vec3 specular = fresnel * RectFormFactor(s, inverseTransform, corners);
	vec3 diffuse = (1.0 - s.Metalness) * s.Albedo * RectFormFactor(s, mat3(1.0), corners);
	return (diffuse + specular) * light.Radiance * light.Intensity;
}

// ---- Environment.
vec3 RotateY(vec3 v, float angle)
{
	float c = cos(angle);
	float sn = sin(angle);
	return vec3(c * v.x + sn * v.z, v.y, -sn * v.x + c * v.z);
}

vec3 ShadeEnvironment(Surface s)
{
	mat3 toWorld = mat3(u_Camera.InverseView);
	vec3 worldNormal = RotateY(toWorld * s.N, u_Deferred.EnvMapRotation);
	vec3 worldReflection = RotateY(toWorld * reflect(-s.V, s.N), u_Deferred.EnvMapRotation);
	vec3 irradiance = texture(samplerCube(u_EnvIrradianceTex, r_PointSampler), worldNormal).rgb;
	float levels = float(textureQueryLevels(samplerCube(u_EnvRadianceTex, r_PointSampler)));
	vec3 radiance = textureLod(samplerCube(u_EnvRadianceTex, r_PointSampler), worldReflection, s.Roughness * max(levels - 1.0, 0.0)).rgb;
	vec2 brdf = texture(sampler2D(u_BRDFLUTTexture, r_PointSampler), vec2(s.NdotV, s.Roughness)).rg;
	vec3 F = FresnelSchlickRoughness(s.F0, s.NdotV, s.Roughness);
	vec3 diffuse = (1.0 - F) * (1.0 - s.Metalness) * s.Albedo * irradiance;
	vec3 specular = radiance * (s.F0 * brdf.x + brdf.y);
	return (diffuse + specular) * u_Scene.EnvironmentMapIntensity;
}

void main()
{
	ivec2 pixel = ivec2(gl_FragCoord.xy);
	float depth = texelFetch(u_DepthMap, pixel, 0).r;
	if (IsBackground(depth))
		discard;

	vec4 albedo = texelFetch(u_GBufferAlbedo, pixel, 0);
	vec4 metalnessRoughness = texelFetch(u_GBufferMetalnessRoughness, pixel, 0);
	Surface s;
	s.Position = ViewPositionFromDepth(u_Camera.InverseProjection, gl_FragCoord.xy * u_ScreenData.InverseSize, depth);
	s.N = DecodeViewNormal(texelFetch(u_GBufferViewNormals, pixel, 0).rg);
	s.V = normalize(-s.Position);
	if (u_Camera.IsOrthographic != 0u)
		s.V = vec3(0.0, 0.0, 1.0);
	s.Albedo = albedo.rgb;
	s.Metalness = metalnessRoughness.r;
	s.Roughness = clamp(metalnessRoughness.g, 0.05, 1.0);
	s.NdotV = clamp(dot(s.N, s.V), 1e-4, 1.0);
	s.F0 = mix(vec3(0.04), s.Albedo, s.Metalness);

	vec3 color = vec3(0.0);
	vec3 sunDirection = normalize(mat3(u_Camera.View) * -u_Scene.DirectionalLightDirection);
	if (dot(u_Scene.DirectionalLightDirection, u_Scene.DirectionalLightDirection) > 0.0)
		color += ShadeLight(s, sunDirection, u_Scene.DirectionalLightRadiance * u_Scene.DirectionalLightIntensity) * DirectionalShadow(s);

	if (u_Deferred.BruteForceLights != 0u)
	{
		for (uint i = 0u; i < u_PointLights.Count; ++i)
			color += ShadePointLight(s, i);
		for (uint i = 0u; i < u_SpotLights.Count; ++i)
			color += ShadeSpotLight(s, i);
	}
	else
	{
		uint tile = LightTileIndex(LightTileOf(uvec2(pixel)), u_RendererData.TileCountX);
		uint count = TileLightCount(tile);
		for (uint i = 0u; i < count; ++i)
			color += ShadeTileLight(s, TileLightEntry(tile, i));
	}
	for (uint i = 0u; i < u_AreaLights.Count; ++i)
		color += ShadeAreaLight(s, i);

	color += ShadeEnvironment(s);
	color += s.Albedo * DecodeEmission(albedo.a, u_Deferred.EmissionScale);
	o_Color = vec4(color, 1.0);
}
