// One coloured triangle: the smallest program that proves a pipeline draws.
#version 450

#pragma stage vertex
layout(location = 0) out vec3 v_Color;

const vec2 c_Positions[3] = vec2[](vec2(0.0, -0.5), vec2(0.5, 0.5), vec2(-0.5, 0.5));
const vec3 c_Colors[3] = vec3[](vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0), vec3(0.0, 0.0, 1.0));

void main()
{
	v_Color = c_Colors[gl_VertexIndex];
	gl_Position = vec4(c_Positions[gl_VertexIndex], 0.0, 1.0);
}

#pragma stage fragment
layout(location = 0) in vec3 v_Color;
layout(location = 0) out vec4 o_Color;

void main()
{
	o_Color = vec4(v_Color, 1.0);
}
