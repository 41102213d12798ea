// A full-screen quad coloured by buffers a material (set 0) and a pass (set 1) may leave unset:
// 0.25, 0.5 and 0.75 plus what the buffers hold. The zero-buffer draw test's fixture.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;

void main()
{
	gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}

#pragma stage fragment
layout(set = 0, binding = 0) uniform MaterialValues
{
	vec4 Value;
} u_MaterialValues;

layout(set = 1, binding = 0) uniform PassValues
{
	vec4 Value;
} u_PassValues;

layout(set = 1, binding = 1) readonly buffer PassData
{
	vec4 Values[];
} s_PassData;

layout(location = 0) out vec4 o_Color;

void main()
{
	const vec4 buffers = u_MaterialValues.Value + u_PassValues.Value + s_PassData.Values[0] + s_PassData.Values[63];
	o_Color = vec4(0.25, 0.5, 0.75, 1.0) + buffers;
}
