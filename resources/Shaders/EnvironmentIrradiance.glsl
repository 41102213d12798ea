// The diffuse irradiance of a radiance cube: for each texel direction, the cosine-weighted mean of
// the radiance over its hemisphere, from a given number of samples that read coarse mips.
#version 450

#pragma stage compute
layout(local_size_x = 32, local_size_y = 32, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform writeonly imageCube o_IrradianceMap;
layout(set = 0, binding = 1) uniform textureCube u_RadianceMap;

layout(set = 1, binding = 0) uniform sampler r_DefaultSampler;
layout(set = 1, binding = 1) uniform sampler r_PointSampler;
layout(set = 1, binding = 2) uniform sampler r_LinearSampler;

layout(push_constant) uniform Uniforms
{
	uint Samples;
} u_Uniforms;

const float Pi = 3.14159265359;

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

vec2 Hammersley(uint i, uint n)
{
	return vec2(float(i) / float(n), float(bitfieldReverse(i)) * 2.3283064365386963e-10);
}

void main()
{
	const ivec2 size = imageSize(o_IrradianceMap);
	const ivec3 texel = ivec3(gl_GlobalInvocationID);
	if (texel.x >= size.x || texel.y >= size.y)
		return;
	const vec2 uv = (vec2(texel.xy) + 0.5) / vec2(size) * 2.0 - 1.0;
	const vec3 normal = CubeDirection(uint(texel.z), uv);
	const vec3 up = abs(normal.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
	const vec3 tangent = normalize(cross(up, normal));
	const vec3 bitangent = cross(normal, tangent);

	const uint samples = max(u_Uniforms.Samples, 1u);
	const float sourceSize = float(textureSize(samplerCube(u_RadianceMap, r_LinearSampler), 0).x);
	const float maxLevel = float(textureQueryLevels(samplerCube(u_RadianceMap, r_LinearSampler)) - 1);
	const float texelSolidAngle = 4.0 * Pi / (6.0 * sourceSize * sourceSize);
	vec3 sum = vec3(0.0);
	for (uint i = 0; i < samples; ++i)
	{
		// Cosine-weighted directions: the mean of the samples is the irradiance over pi.
		const vec2 xi = Hammersley(i, samples);
		const float cosTheta = sqrt(1.0 - xi.y);
		const float sinTheta = sqrt(xi.y);
		const float phi = 2.0 * Pi * xi.x;
		const vec3 direction = tangent * (sinTheta * cos(phi)) + bitangent * (sinTheta * sin(phi)) + normal * cosTheta;
		const float pdf = max(cosTheta / Pi, 0.0001);
		const float level = clamp(0.5 * log2(1.0 / (float(samples) * pdf) / texelSolidAngle) + 1.0, 0.0, maxLevel);
		sum += textureLod(samplerCube(u_RadianceMap, r_LinearSampler), direction, level).rgb;
	}
	imageStore(o_IrradianceMap, texel, vec4(sum / float(samples), 1.0));
}
