// Depth of field: each pixel blurred over a disc whose radius grows with its distance from the
// focus plane (DOFParams: x the focus distance, y the blur size in pixels per scene unit).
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
#include "../SceneShading.glslh"

layout(set = 1, binding = 1) uniform texture2D u_Texture;
layout(set = 1, binding = 2) uniform texture2D u_DepthTexture;

layout(push_constant) uniform Uniforms
{
	vec2 DOFParams;
} u_Uniforms;

layout(location = 0) out vec4 o_Color;

const int Taps = 12;

void main()
{
	ivec2 size = textureSize(u_Texture, 0);
	ivec2 pixel = ivec2(gl_FragCoord.xy);
	float depth = texelFetch(u_DepthTexture, pixel, 0).r;
	float distance = IsBackground(depth) ? 1e4 : LinearDepthFromReverseZ(u_Camera.Projection, depth);
	float radius = clamp(abs(distance - u_Uniforms.DOFParams.x) * u_Uniforms.DOFParams.y, 0.0, 8.0);
	vec4 sum = texelFetch(u_Texture, pixel, 0);
	for (int i = 0; i < Taps; ++i)
	{
		float angle = 2.39996 * float(i);
		vec2 offset = vec2(cos(angle), sin(angle)) * radius * sqrt((float(i) + 0.5) / float(Taps));
		sum += texelFetch(u_Texture, clamp(pixel + ivec2(round(offset)), ivec2(0), size - 1), 0);
	}
	o_Color = sum / float(Taps + 1);
}
