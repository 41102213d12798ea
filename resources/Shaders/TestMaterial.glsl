// A full-screen quad whose colour is a material's texture times its "Color" member; the other
// members cover every kind a material writes: the material tests' fixture.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;

layout(push_constant) uniform Uniforms
{
	vec4 Color;
	float Scale;
	int Count;
	uint Mask;
	bool Enabled;
	ivec2 Cell;
	vec2 Offset;
	vec3 Direction;
	float Tail;
	mat3 Basis;
	ivec4 Corners;
} u_Uniforms;

layout(location = 0) out vec2 v_TexCoord;

void main()
{
	v_TexCoord = a_TexCoord;
	gl_Position = vec4(a_Position.xy + u_Uniforms.Offset, 0.0, 1.0);
}

#pragma stage fragment
layout(push_constant) uniform Uniforms
{
	vec4 Color;
	float Scale;
	int Count;
	uint Mask;
	bool Enabled;
	ivec2 Cell;
	vec2 Offset;
	vec3 Direction;
	float Tail;
	mat3 Basis;
	ivec4 Corners;
} u_Uniforms;

layout(set = 0, binding = 0) uniform texture2D u_Texture;
layout(set = 0, binding = 1) uniform sampler u_Sampler;

layout(location = 0) in vec2 v_TexCoord;
layout(location = 0) out vec4 o_Color;

void main()
{
	o_Color = u_Uniforms.Color * texture(sampler2D(u_Texture, u_Sampler), v_TexCoord);
}
