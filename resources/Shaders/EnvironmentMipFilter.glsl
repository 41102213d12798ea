// Pre-filters one mip level of a radiance cube for a GGX roughness: each texel integrates the
// unfiltered cube (all its mips) over the GGX lobe around its direction, taking view = normal =
// reflection (split-sum approximation). Samples read a coarser mip where their solid angle is
// larger than a texel's, which keeps the result smooth with few samples.
#version 450

#pragma stage compute
layout(local_size_x = 32, local_size_y = 32, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform writeonly imageCube outputTexture; // one mip, six faces
layout(set = 0, binding = 1) uniform textureCube inputTexture;

layout(set = 1, binding = 0) uniform sampler r_DefaultSampler;
layout(set = 1, binding = 1) uniform sampler r_PointSampler;
layout(set = 1, binding = 2) uniform sampler r_LinearSampler;

layout(push_constant) uniform Uniforms
{
	float Roughness;
} u_Uniforms;

const float Pi = 3.14159265359;
const uint SampleCount = 64;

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

vec3 ImportanceSampleGGX(vec2 xi, vec3 normal, float roughness)
{
	const float a = roughness * roughness;
	const float phi = 2.0 * Pi * xi.x;
	const float cosTheta = sqrt((1.0 - xi.y) / (1.0 + (a * a - 1.0) * xi.y));
	const float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
	const vec3 up = abs(normal.z) < 0.999 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
	const vec3 tangent = normalize(cross(up, normal));
	const vec3 bitangent = cross(normal, tangent);
	return normalize(tangent * (sinTheta * cos(phi)) + bitangent * (sinTheta * sin(phi)) + normal * cosTheta);
}

float DistributionGGX(float nDotH, float roughness)
{
	const float a2 = roughness * roughness * roughness * roughness;
	const float d = nDotH * nDotH * (a2 - 1.0) + 1.0;
	return a2 / (Pi * d * d);
}

void main()
{
	const ivec2 size = imageSize(outputTexture);
	const ivec3 texel = ivec3(gl_GlobalInvocationID);
	if (texel.x >= size.x || texel.y >= size.y)
		return;
	const vec2 uv = (vec2(texel.xy) + 0.5) / vec2(size) * 2.0 - 1.0;
	const vec3 normal = CubeDirection(uint(texel.z), uv);

	const float sourceSize = float(textureSize(samplerCube(inputTexture, r_LinearSampler), 0).x);
	const float maxLevel = float(textureQueryLevels(samplerCube(inputTexture, r_LinearSampler)) - 1);
	const float texelSolidAngle = 4.0 * Pi / (6.0 * sourceSize * sourceSize);
	const float roughness = max(u_Uniforms.Roughness, 0.001);

	vec3 sum = vec3(0.0);
	float weight = 0.0;
	for (uint i = 0; i < SampleCount; ++i)
	{
		const vec3 halfVector = ImportanceSampleGGX(Hammersley(i, SampleCount), normal, roughness);
		const vec3 light = normalize(2.0 * dot(normal, halfVector) * halfVector - normal);
		const float nDotL = dot(normal, light);
		if (nDotL <= 0.0)
			continue;
		const float nDotH = max(dot(normal, halfVector), 0.0);
		// With view = normal the pdf of the light direction is D * nDotH / (4 * vDotH) = D / 4.
		const float pdf = DistributionGGX(nDotH, roughness) * 0.25 + 0.0001;
		const float sampleSolidAngle = 1.0 / (float(SampleCount) * pdf);
		const float level = clamp(0.5 * log2(sampleSolidAngle / texelSolidAngle) + 1.0, 0.0, maxLevel);
		sum += textureLod(samplerCube(inputTexture, r_LinearSampler), light, level).rgb * nDotL;
		weight += nDotL;
	}
	imageStore(outputTexture, texel, vec4(sum / max(weight, 0.0001), 1.0));
}
