// LinearSample for unsigned-integer targets (entity-id pictures): integer texels cannot be
// filtered, so the nearest texel is fetched.
#version 450
#extension GL_EXT_samplerless_texture_functions : require

#pragma stage vertex
layout(location = 0) out vec2 v_TexCoord;

void main()
{
	vec2 position = vec2((gl_VertexIndex << 1) & 2, gl_VertexIndex & 2);
	v_TexCoord = position;
	gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0);
}

#pragma stage fragment
layout(set = 0, binding = 0) uniform utexture2D u_Texture;

layout(location = 0) in vec2 v_TexCoord;
layout(location = 0) out uint o_Value;

void main()
{
	ivec2 size = textureSize(u_Texture, 0);
	ivec2 texel = clamp(ivec2(v_TexCoord * vec2(size)), ivec2(0), size - 1);
	o_Value = texelFetch(u_Texture, texel, 0).r;
}
