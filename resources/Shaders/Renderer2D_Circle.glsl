// The 2D renderer's filled circles (rings for a thickness below 1): each quad's local position
// runs from -1 to 1, and the edge is faded over a small band.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_WorldPosition;
layout(location = 1) in float a_Thickness;
layout(location = 2) in vec2 a_LocalPosition;
layout(location = 3) in vec4 a_Color;

layout(set = 1, binding = 0) uniform Camera
{
	mat4 ViewProjection;
} u_Camera;

layout(push_constant) uniform Transform
{
	mat4 Transform;
} u_Renderer;

layout(location = 0) out vec2 v_LocalPosition;
layout(location = 1) out float v_Thickness;
layout(location = 2) out vec4 v_Color;

void main()
{
	v_LocalPosition = a_LocalPosition;
	v_Thickness = a_Thickness;
	v_Color = a_Color;
	gl_Position = u_Camera.ViewProjection * u_Renderer.Transform * vec4(a_WorldPosition, 1.0);
}

#pragma stage fragment
layout(location = 0) in vec2 v_LocalPosition;
layout(location = 1) in float v_Thickness;
layout(location = 2) in vec4 v_Color;
layout(location = 0) out vec4 o_Color;

const float Fade = 0.005;

void main()
{
	const float distance = 1.0 - length(v_LocalPosition);
	float coverage = smoothstep(0.0, Fade, distance);
	coverage *= smoothstep(v_Thickness + Fade, v_Thickness, distance);
	if (coverage == 0.0)
		discard;
	o_Color = vec4(v_Color.rgb, v_Color.a * coverage);
}
