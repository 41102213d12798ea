// The final image: the lit HDR scene times the camera's exposure, plus bloom and lens dirt,
// tone-mapped (ACES fit) and encoded for display (sRGB curve), with the scene's opacity. Optional
// view: the ambient-occlusion image in place of the scene.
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
layout(set = 1, binding = 2) uniform texture2D u_BloomTexture;
layout(set = 1, binding = 3) uniform texture2D u_BloomDirtTexture;
layout(set = 1, binding = 4) uniform texture2D u_DepthTexture;
layout(set = 1, binding = 5) uniform texture2D u_TransparentDepthTexture;
layout(set = 1, binding = 6) uniform texture2D u_AODebugTexture;
layout(set = 1, binding = 7) uniform texture2D u_EdgeTexture; // the edge-detection image, black without it
layout(set = 1, binding = 8) uniform sampler r_LinearSampler;

layout(push_constant) uniform Uniforms
{
	float Exposure;
	float BloomIntensity;
	float BloomDirtIntensity;
	float Opacity;
	float Time;
	int AODebugView;
} u_Uniforms;

layout(location = 0) out vec4 o_Color;

vec3 ToneMapACES(vec3 x)
{
	return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

vec3 EncodeSRGB(vec3 linear)
{
	return mix(linear * 12.92, 1.055 * pow(linear, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), linear));
}

void main()
{
	ivec2 pixel = ivec2(gl_FragCoord.xy);
	vec2 uv = gl_FragCoord.xy / vec2(textureSize(u_Texture, 0));
	vec3 color = texelFetch(u_Texture, pixel, 0).rgb * u_Uniforms.Exposure;
	// Zero intensities add nothing, whatever the bloom image holds.
	if (u_Uniforms.BloomIntensity > 0.0 || u_Uniforms.BloomDirtIntensity > 0.0)
	{
		vec3 bloom = texture(sampler2D(u_BloomTexture, r_LinearSampler), uv).rgb;
		vec3 dirt = texture(sampler2D(u_BloomDirtTexture, r_LinearSampler), uv).rgb;
		color += bloom * (u_Uniforms.BloomIntensity + dirt * u_Uniforms.BloomDirtIntensity);
	}
	color = EncodeSRGB(ToneMapACES(max(color, vec3(0.0))));
	if (u_Uniforms.AODebugView != 0)
		color = vec3(texture(sampler2D(u_AODebugTexture, r_LinearSampler), uv).r);
	o_Color = vec4(color, u_Uniforms.Opacity);
}
