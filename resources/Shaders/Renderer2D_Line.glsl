// The 2D renderer's lines, depth-tested or on top: one colour per vertex.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;

layout(set = 1, binding = 0) uniform Camera
{
	mat4 ViewProjection;
} u_Camera;

layout(push_constant) uniform Transform
{
	mat4 Transform;
} u_Renderer;

layout(location = 0) out vec4 v_Color;

void main()
{
	v_Color = a_Color;
	gl_Position = u_Camera.ViewProjection * u_Renderer.Transform * vec4(a_Position, 1.0);
}

#pragma stage fragment
layout(location = 0) in vec4 v_Color;
layout(location = 0) out vec4 o_Color;

void main()
{
	o_Color = v_Color;
}
