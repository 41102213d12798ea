// The environment behind the scene: the radiance cube seen through each pixel, at a chosen level
// of detail, scaled and turned about +Y.
#version 450

#pragma stage vertex
#define VN_CAMERA_LAYOUT layout(std140, set = 1, binding = 0)
#include "SceneShading.glslh"

layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;

layout(location = 0) out vec3 v_Direction; // world

void main()
{
	// The quad's y = -1 is the framebuffer's top row, which shows world up.
	vec4 view = u_Camera.InverseProjection * vec4(a_Position.x, -a_Position.y, 0.0, 1.0);
	vec3 direction = u_Camera.IsOrthographic != 0u ? vec3(0.0, 0.0, -1.0) : view.xyz / view.w;
	v_Direction = mat3(u_Camera.InverseView) * direction;
	gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}

#pragma stage fragment
layout(set = 0, binding = 0) uniform textureCube u_Texture;
layout(set = 0, binding = 1) uniform sampler u_TextureSampler;

layout(push_constant) uniform Uniforms
{
	float TextureLod;
	float Intensity;
	float Rotation; // radians about +Y
} u_Uniforms;

layout(location = 0) in vec3 v_Direction;
layout(location = 0) out vec4 o_Color;

void main()
{
	float c = cos(u_Uniforms.Rotation);
	float s = sin(u_Uniforms.Rotation);
	// A frame recorded before any camera was given has no direction: look ahead.
	vec3 d = dot(v_Direction, v_Direction) > 0.0 ? normalize(v_Direction) : vec3(0.0, 0.0, -1.0);
	d = vec3(c * d.x + s * d.z, d.y, -s * d.x + c * d.z);
	o_Color = vec4(textureLod(samplerCube(u_Texture, u_TextureSampler), d, u_Uniforms.TextureLod).rgb * u_Uniforms.Intensity, 1.0);
}
