// The renderer's full-screen quad sampling a texture of the material, tinted by a colour the
// material pushes: the draw tests' quad.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;
layout(location = 0) out vec2 v_TexCoord;

void main()
{
	v_TexCoord = a_TexCoord;
	gl_Position = vec4(a_Position, 1.0);
}

#pragma stage fragment
layout(push_constant) uniform Uniforms
{
	vec4 Tint;
} u_Uniforms;

layout(set = 0, binding = 0) uniform texture2D u_Texture;
layout(set = 0, binding = 1) uniform sampler u_Sampler;

layout(location = 0) in vec2 v_TexCoord;
layout(location = 0) out vec4 o_Color;

void main()
{
	o_Color = texture(sampler2D(u_Texture, u_Sampler), v_TexCoord) * u_Uniforms.Tint;
}
