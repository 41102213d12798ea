// The Preetham analytic daylight sky on the six faces of a cube, in linear HDR colour. Turbidity is
// the haze (2 clear to 10 hazy); the sun's direction is its azimuth (radians around +Y, from +Z
// toward +X) and its inclination (radians from the zenith, 0 = overhead, pi/2 = on the horizon).
#version 450

#pragma stage compute
layout(local_size_x = 32, local_size_y = 32, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform writeonly imageCube o_CubeMap;

layout(push_constant) uniform Uniforms
{
	float Turbidity;
	float Azimuth;
	float Inclination;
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

// Perez's sky luminance distribution for luminance Y and chromaticities x and y at once.
vec3 Perez(float cosTheta, float gamma, float cosGamma, vec3 a, vec3 b, vec3 c, vec3 d, vec3 e)
{
	return (1.0 + a * exp(b / max(cosTheta, 0.01))) * (1.0 + c * exp(d * gamma) + e * cosGamma * cosGamma);
}

vec3 SkyColour(vec3 direction, vec3 sun, float turbidity, float sunTheta)
{
	const float t = turbidity;
	const vec3 a = vec3(0.1787 * t - 1.4630, -0.0193 * t - 0.2592, -0.0167 * t - 0.2608);
	const vec3 b = vec3(-0.3554 * t + 0.4275, -0.0665 * t + 0.0008, -0.0950 * t + 0.0092);
	const vec3 c = vec3(-0.0227 * t + 5.3251, -0.0004 * t + 0.2125, -0.0079 * t + 0.2102);
	const vec3 d = vec3(0.1206 * t - 2.5771, -0.0641 * t - 0.8989, -0.0441 * t - 1.6537);
	const vec3 e = vec3(-0.0670 * t + 0.3703, -0.0033 * t + 0.0452, -0.0109 * t + 0.0529);

	const float chi = (4.0 / 9.0 - t / 120.0) * (Pi - 2.0 * sunTheta);
	const float zenithY = (4.0453 * t - 4.9710) * tan(chi) - 0.2155 * t + 2.4192;
	const float s = sunTheta, s2 = s * s, s3 = s2 * s, t2 = t * t;
	const float zenithX = t2 * (0.00166 * s3 - 0.00375 * s2 + 0.00209 * s) + t * (-0.02903 * s3 + 0.06377 * s2 - 0.03202 * s + 0.00394)
						  + (0.11693 * s3 - 0.21196 * s2 + 0.06052 * s + 0.25886);
	const float zenithChromaY = t2 * (0.00275 * s3 - 0.00610 * s2 + 0.00317 * s) + t * (-0.04214 * s3 + 0.08970 * s2 - 0.04153 * s + 0.00516)
								+ (0.15346 * s3 - 0.26756 * s2 + 0.06670 * s + 0.26688);
	const vec3 zenith = vec3(max(zenithY, 0.0), zenithX, zenithChromaY);

	// Below the horizon the sky is mirrored, darkened: an environment without ground stays lit.
	const float cosTheta = max(direction.y, 0.0) + 0.01;
	const float cosGamma = clamp(dot(direction, sun), -1.0, 1.0);
	const float gamma = acos(cosGamma);
	const vec3 ratio = Perez(cosTheta, gamma, cosGamma, a, b, c, d, e) / Perez(1.0, sunTheta, cos(sunTheta), a, b, c, d, e);
	const vec3 yxy = zenith * ratio;

	// Yxy to XYZ to linear sRGB primaries; luminance scaled from kcd/m2 to a working range.
	const float luminance = yxy.x * 0.05;
	const float x = yxy.y, y = max(yxy.z, 0.0001);
	const vec3 xyz = vec3(x * luminance / y, luminance, (1.0 - x - y) * luminance / y);
	const mat3 toRgb = mat3(3.2406, -0.9689, 0.0557, -1.5372, 1.8758, -0.2040, -0.4986, 0.0415, 1.0570);
	vec3 colour = max(toRgb * xyz, vec3(0.0));
	if (direction.y < 0.0)
		colour *= 0.3;
	return colour;
}

void main()
{
	const ivec2 size = imageSize(o_CubeMap);
	const ivec3 texel = ivec3(gl_GlobalInvocationID);
	if (texel.x >= size.x || texel.y >= size.y)
		return;
	const vec2 uv = (vec2(texel.xy) + 0.5) / vec2(size) * 2.0 - 1.0;
	const vec3 direction = CubeDirection(uint(texel.z), uv);
	const float sunTheta = clamp(u_Uniforms.Inclination, 0.0, Pi * 0.5);
	const vec3 sun = vec3(sin(sunTheta) * sin(u_Uniforms.Azimuth), cos(sunTheta), sin(sunTheta) * cos(u_Uniforms.Azimuth));
	const vec3 colour = SkyColour(direction, sun, max(u_Uniforms.Turbidity, 1.0), sunTheta);
	imageStore(o_CubeMap, texel, vec4(colour, 1.0));
}
