// Lists, per 16 x 16-pixel screen tile, the point and spot lights whose sphere of influence meets
// the box spanned by the tile's opaque depth range, in view space. One work group per tile. The
// push constant tells the opaque run (0) from the transparent one (1); both cull against the
// opaque depth, the transparent run from the nearest depth of the tile to the near plane (a
// transparent surface lies in front of the opaque one it covers).
#version 450
#extension GL_EXT_samplerless_texture_functions : require

#pragma stage compute
#define VN_CAMERA_LAYOUT layout(std140, set = 1, binding = 0)
#define VN_SCREEN_DATA_LAYOUT layout(std140, set = 1, binding = 1)
#define VN_POINT_LIGHTS_LAYOUT layout(std430, set = 1, binding = 2)
#define VN_SPOT_LIGHTS_LAYOUT layout(std430, set = 1, binding = 3)
#define VN_VISIBLE_LIGHTS_LAYOUT layout(std430, set = 1, binding = 4)
#include "SceneShading.glslh"

layout(local_size_x = 16, local_size_y = 16) in;

layout(set = 1, binding = 5) uniform texture2D u_DepthMap;

// Bound with the other frame inputs; culling reads no bone.
layout(std430, set = 1, binding = 6) readonly buffer BoneTransforms
{
	mat4 Matrices[];
} u_BoneTransforms;

layout(push_constant) uniform Variant
{
	uint Transparent;
} u_Variant;

shared uint s_MinDepthBits; // reversed depth: the farthest covered pixel
shared uint s_MaxDepthBits; // the nearest
shared uint s_Covered;
shared uint s_Count;
shared uint s_Entries[VN_MAX_LIGHTS_PER_TILE];
shared vec3 s_BoxMin;
shared vec3 s_BoxMax;

bool SphereMeetsBox(vec3 centre, float radius, vec3 boxMin, vec3 boxMax)
{
	vec3 nearest = clamp(centre, boxMin, boxMax);
	vec3 d = centre - nearest;
	return dot(d, d) <= radius * radius;
}

void Record(uint entry)
{
	uint slot = atomicAdd(s_Count, 1u);
	if (slot < uint(VN_MAX_LIGHTS_PER_TILE))
		s_Entries[slot] = entry;
}

void main()
{
	uint local = gl_LocalInvocationIndex;
	if (local == 0u)
	{
		s_MinDepthBits = 0x7F7FFFFFu;
		s_MaxDepthBits = 0u;
		s_Covered = 0u;
		s_Count = 0u;
	}
	barrier();

	ivec2 size = ivec2(u_ScreenData.Size);
	ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
	if (all(lessThan(pixel, size)))
	{
		float depth = texelFetch(u_DepthMap, pixel, 0).r;
		if (!IsBackground(depth))
		{
			// Non-negative floats order like their bits.
			atomicMin(s_MinDepthBits, floatBitsToUint(depth));
			atomicMax(s_MaxDepthBits, floatBitsToUint(depth));
			atomicOr(s_Covered, 1u);
		}
	}
	barrier();

	bool transparent = u_Variant.Transparent != 0u;
	if (local == 0u && s_Covered != 0u)
	{
		float farDepth = uintBitsToFloat(s_MinDepthBits);
		float nearDepth = transparent ? 1.0 : uintBitsToFloat(s_MaxDepthBits);
		vec2 tileMin = vec2(gl_WorkGroupID.xy * uint(VN_LIGHT_TILE_SIZE)) / u_ScreenData.Size;
		vec2 tileMax = vec2((gl_WorkGroupID.xy + 1u) * uint(VN_LIGHT_TILE_SIZE)) / u_ScreenData.Size;
		vec3 boxMin = vec3(1e30);
		vec3 boxMax = vec3(-1e30);
		for (int corner = 0; corner < 8; ++corner)
		{
			vec2 uv = vec2((corner & 1) != 0 ? tileMax.x : tileMin.x, (corner & 2) != 0 ? tileMax.y : tileMin.y);
			vec3 p = ViewPositionFromDepth(u_Camera.InverseProjection, uv, (corner & 4) != 0 ? nearDepth : farDepth);
			boxMin = min(boxMin, p);
			boxMax = max(boxMax, p);
		}
		s_BoxMin = boxMin;
		s_BoxMax = boxMax;
	}
	barrier();

	if (s_Covered != 0u)
	{
		for (uint i = local; i < u_PointLights.Count; i += 256u)
		{
			PointLight light = u_PointLights.Lights[i];
			vec3 centre = (u_Camera.View * vec4(light.Position, 1.0)).xyz;
			if (SphereMeetsBox(centre, light.Radius, s_BoxMin, s_BoxMax))
				Record(i);
		}
		for (uint i = local; i < u_SpotLights.Count; i += 256u)
		{
			SpotLight light = u_SpotLights.Lights[i];
			vec3 centre = (u_Camera.View * vec4(light.Position, 1.0)).xyz;
			if (SphereMeetsBox(centre, light.Range, s_BoxMin, s_BoxMax))
				Record(uint(VN_SPOT_LIGHT_ENTRY_BASE) + i);
		}
	}
	barrier();

	uint tilesX = (uint(size.x) + uint(VN_LIGHT_TILE_SIZE)) / uint(VN_LIGHT_TILE_SIZE);
	uint tile = LightTileIndex(gl_WorkGroupID.xy, tilesX);
	uint count = min(s_Count, uint(VN_MAX_LIGHTS_PER_TILE));
	uint base = tile * uint(VN_LIGHT_TILE_HALFWORDS);
	if (local == 0u)
		WriteTileHalfword(base, count);
	else if (local <= count)
		WriteTileHalfword(base + local, s_Entries[local - 1u]);
}
