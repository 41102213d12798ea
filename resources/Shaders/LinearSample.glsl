// Copies a texture into a target of another size with linear filtering: a full-screen triangle
// samples the source at the target pixel's centre.
#version 450

#pragma stage vertex
layout(location = 0) out vec2 v_TexCoord;

void main()
{
	// Three vertices that cover the screen: (-1,-1), (3,-1), (-1,3).
	vec2 position = vec2((gl_VertexIndex << 1) & 2, gl_VertexIndex & 2);
	v_TexCoord = position;
	gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0);
}

#pragma stage fragment
layout(set = 0, binding = 0) uniform texture2D u_Texture;
layout(set = 0, binding = 1) uniform sampler u_Sampler;

layout(location = 0) in vec2 v_TexCoord;
layout(location = 0) out vec4 o_Color;

void main()
{
	o_Color = texture(sampler2D(u_Texture, u_Sampler), v_TexCoord);
}
