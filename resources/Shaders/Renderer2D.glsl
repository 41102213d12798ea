// The 2D renderer's quads: a colour times one of 32 textures, picked per vertex by its slot.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_TexCoord;
layout(location = 3) in float a_TexIndex;
layout(location = 4) in float a_TilingFactor;

// The 2D renderer's own camera: only the view-projection.
layout(set = 1, binding = 0) uniform Camera
{
	mat4 ViewProjection;
} u_Camera;

layout(push_constant) uniform Transform
{
	mat4 Transform;
} u_Renderer;

layout(location = 0) out vec4 v_Color;
layout(location = 1) out vec2 v_TexCoord;
layout(location = 2) flat out int v_TexIndex;
layout(location = 3) out float v_TilingFactor;

void main()
{
	v_Color = a_Color;
	v_TexCoord = a_TexCoord;
	v_TexIndex = int(a_TexIndex + 0.5);
	v_TilingFactor = a_TilingFactor;
	gl_Position = u_Camera.ViewProjection * u_Renderer.Transform * vec4(a_Position, 1.0);
}

#pragma stage fragment
layout(set = 0, binding = 0) uniform texture2D u_Textures[32];
layout(set = 0, binding = 1) uniform sampler u_Sampler;

layout(location = 0) in vec4 v_Color;
layout(location = 1) in vec2 v_TexCoord;
layout(location = 2) flat in int v_TexIndex;
layout(location = 3) in float v_TilingFactor;

layout(location = 0) out vec4 o_Color;

void main()
{
	// A constant index per case: no device feature is needed to pick the texture per quad.
	const vec2 uv = v_TexCoord * v_TilingFactor;
	vec4 texel = vec4(1.0);
	switch (v_TexIndex)
	{
		case 0: texel = texture(sampler2D(u_Textures[0], u_Sampler), uv); break;
		case 1: texel = texture(sampler2D(u_Textures[1], u_Sampler), uv); break;
		case 2: texel = texture(sampler2D(u_Textures[2], u_Sampler), uv); break;
		case 3: texel = texture(sampler2D(u_Textures[3], u_Sampler), uv); break;
		case 4: texel = texture(sampler2D(u_Textures[4], u_Sampler), uv); break;
		case 5: texel = texture(sampler2D(u_Textures[5], u_Sampler), uv); break;
		case 6: texel = texture(sampler2D(u_Textures[6], u_Sampler), uv); break;
		case 7: texel = texture(sampler2D(u_Textures[7], u_Sampler), uv); break;
		case 8: texel = texture(sampler2D(u_Textures[8], u_Sampler), uv); break;
		case 9: texel = texture(sampler2D(u_Textures[9], u_Sampler), uv); break;
		case 10: texel = texture(sampler2D(u_Textures[10], u_Sampler), uv); break;
		case 11: texel = texture(sampler2D(u_Textures[11], u_Sampler), uv); break;
		case 12: texel = texture(sampler2D(u_Textures[12], u_Sampler), uv); break;
		case 13: texel = texture(sampler2D(u_Textures[13], u_Sampler), uv); break;
		case 14: texel = texture(sampler2D(u_Textures[14], u_Sampler), uv); break;
		case 15: texel = texture(sampler2D(u_Textures[15], u_Sampler), uv); break;
		case 16: texel = texture(sampler2D(u_Textures[16], u_Sampler), uv); break;
		case 17: texel = texture(sampler2D(u_Textures[17], u_Sampler), uv); break;
		case 18: texel = texture(sampler2D(u_Textures[18], u_Sampler), uv); break;
		case 19: texel = texture(sampler2D(u_Textures[19], u_Sampler), uv); break;
		case 20: texel = texture(sampler2D(u_Textures[20], u_Sampler), uv); break;
		case 21: texel = texture(sampler2D(u_Textures[21], u_Sampler), uv); break;
		case 22: texel = texture(sampler2D(u_Textures[22], u_Sampler), uv); break;
		case 23: texel = texture(sampler2D(u_Textures[23], u_Sampler), uv); break;
		case 24: texel = texture(sampler2D(u_Textures[24], u_Sampler), uv); break;
		case 25: texel = texture(sampler2D(u_Textures[25], u_Sampler), uv); break;
		case 26: texel = texture(sampler2D(u_Textures[26], u_Sampler), uv); break;
		case 27: texel = texture(sampler2D(u_Textures[27], u_Sampler), uv); break;
		case 28: texel = texture(sampler2D(u_Textures[28], u_Sampler), uv); break;
		case 29: texel = texture(sampler2D(u_Textures[29], u_Sampler), uv); break;
		case 30: texel = texture(sampler2D(u_Textures[30], u_Sampler), uv); break;
		case 31: texel = texture(sampler2D(u_Textures[31], u_Sampler), uv); break;
	}
	o_Color = texel * v_Color;
	if (o_Color.a == 0.0)
		discard;
}
