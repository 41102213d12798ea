// Coloured vertices moved by the 64-byte transform a geometry draw pushes, plus a material value
// left unset (zeros): the draw tests' fixture for vertex buffers written by the CPU. The push range
// lives in set 0's layout, so the program needs a set-0 input for it to exist.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;

layout(push_constant) uniform Transform
{
	mat4 Transform;
} u_Transform;

layout(location = 0) out vec4 v_Color;

void main()
{
	v_Color = a_Color;
	gl_Position = u_Transform.Transform * vec4(a_Position, 1.0);
}

#pragma stage fragment
layout(push_constant) uniform Transform
{
	mat4 Transform;
} u_Transform;

layout(set = 0, binding = 0) uniform MaterialValues
{
	vec4 Add;
} u_MaterialValues;

layout(location = 0) in vec4 v_Color;
layout(location = 0) out vec4 o_Color;

void main()
{
	o_Color = v_Color + u_MaterialValues.Add;
}
