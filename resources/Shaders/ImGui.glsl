// Dear ImGui's draw lists: 2D vertices in display pixels, one texture per draw command.
#version 450

#pragma stage vertex
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_TexCoord;
layout(location = 2) in vec4 a_Color;

// Pixels to clip space: clip = position * Scale + Translate. Flags carries the texture's two
// display flags (bit 0 and bit 1), which no stage reads yet; it keeps the block at the 20 bytes
// the ImGui layer pushes.
layout(push_constant) uniform PushConstants
{
	vec2 Scale;
	vec2 Translate;
	uint Flags;
} u_PushConstants;

layout(location = 0) out vec4 v_Color;
layout(location = 1) out vec2 v_TexCoord;

void main()
{
	v_Color = a_Color;
	v_TexCoord = a_TexCoord;
	gl_Position = vec4(a_Position * u_PushConstants.Scale + u_PushConstants.Translate, 0.0, 1.0);
}

#pragma stage fragment
layout(set = 0, binding = 0) uniform texture2D u_Texture;
layout(set = 0, binding = 1) uniform sampler u_Sampler;

layout(location = 0) in vec4 v_Color;
layout(location = 1) in vec2 v_TexCoord;
layout(location = 0) out vec4 o_Color;

void main()
{
	o_Color = v_Color * texture(sampler2D(u_Texture, u_Sampler), v_TexCoord);
}
