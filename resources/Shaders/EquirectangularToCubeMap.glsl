// Projects an equirectangular (latitude-longitude) image onto the six faces of a cube. One work
// group covers 32 x 32 texels of one face; the group's z is the face.
#version 450

#pragma stage compute
layout(local_size_x = 32, local_size_y = 32, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform writeonly imageCube o_CubeMap;
layout(set = 0, binding = 1) uniform texture2D u_EquirectangularTex;

layout(set = 1, binding = 0) uniform sampler r_DefaultSampler;
layout(set = 1, binding = 1) uniform sampler r_PointSampler;
layout(set = 1, binding = 2) uniform sampler r_LinearSampler;

const float Pi = 3.14159265359;

// The direction through texel centre `uv` (-1..1, v down) of cube face 0..5 (+X, -X, +Y, -Y, +Z,
// -Z), as Vulkan selects faces.
vec3 CubeDirection(uint face, vec2 uv)
{
	switch (face)
	{
		case 0: return normalize(vec3(1.0, -uv.y, -uv.x));
		case 1: return normalize(vec3(-1.0, -uv.y, uv.x));
		case 2: return normalize(vec3(uv.x, 1.0, uv.y));
		case 3: return normalize(vec3(uv.x, -1.0, -uv.y));
		case 4: return normalize(vec3(uv.x, -uv.y, 1.0));
		default: return normalize(vec3(-uv.x, -uv.y, -1.0));
	}
}

void main()
{
	const ivec2 size = imageSize(o_CubeMap);
	const ivec3 texel = ivec3(gl_GlobalInvocationID);
	if (texel.x >= size.x || texel.y >= size.y)
		return;
	const vec2 uv = (vec2(texel.xy) + 0.5) / vec2(size) * 2.0 - 1.0;
	const vec3 direction = CubeDirection(uint(texel.z), uv);
	// Longitude around +Y from +Z toward +X; latitude from the top row (+Y) down.
	const float phi = atan(direction.x, direction.z);
	const float theta = acos(clamp(direction.y, -1.0, 1.0));
	const vec2 equirect = vec2(phi / (2.0 * Pi) + 0.5, theta / Pi);
	const vec3 colour = textureLod(sampler2D(u_EquirectangularTex, r_LinearSampler), equirect, 0.0).rgb;
	imageStore(o_CubeMap, texel, vec4(colour, 1.0));
}
