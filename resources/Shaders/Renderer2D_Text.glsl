// The 2D renderer's text: glyph quads over signed-distance font atlases, one of 32 per vertex.
// The atlas stores distance / PixelRange + 0.5, the same in every channel, so the median of
// three reads it as a multi-channel atlas would.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_TexCoord;
layout(location = 3) in float a_TexIndex;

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

void main()
{
	v_Color = a_Color;
	v_TexCoord = a_TexCoord;
	v_TexIndex = int(a_TexIndex + 0.5);
	gl_Position = u_Camera.ViewProjection * u_Renderer.Transform * vec4(a_Position, 1.0);
}

#pragma stage fragment
layout(set = 0, binding = 0) uniform texture2D u_FontAtlases[32];
layout(set = 0, binding = 1) uniform sampler u_Sampler;

layout(location = 0) in vec4 v_Color;
layout(location = 1) in vec2 v_TexCoord;
layout(location = 2) flat in int v_TexIndex;
layout(location = 0) out vec4 o_Color;

// Atlas pixels the distance field spans (FontAtlasSettings::PixelRange).
const float PixelRange = 2.0;

float Median(float r, float g, float b)
{
	return max(min(r, g), min(max(r, g), b));
}

// Screen pixels per unit of distance, at least 1 so small text stays readable.
float ScreenPixelRange(vec2 atlasSize)
{
	const vec2 unitRange = vec2(PixelRange) / atlasSize;
	const vec2 screenTexSize = vec2(1.0) / fwidth(v_TexCoord);
	return max(0.5 * dot(unitRange, screenTexSize), 1.0);
}

vec4 SampleAtlas(out vec2 atlasSize)
{
	vec4 texel = vec4(0.0);
	atlasSize = vec2(1.0);
	// A constant index per case: no device feature is needed to pick the atlas per glyph.
	switch (v_TexIndex)
	{
#define VN_ATLAS_CASE(n) case n: texel = texture(sampler2D(u_FontAtlases[n], u_Sampler), v_TexCoord); atlasSize = vec2(textureSize(sampler2D(u_FontAtlases[n], u_Sampler), 0)); break;
		VN_ATLAS_CASE(0) VN_ATLAS_CASE(1) VN_ATLAS_CASE(2) VN_ATLAS_CASE(3) VN_ATLAS_CASE(4) VN_ATLAS_CASE(5) VN_ATLAS_CASE(6) VN_ATLAS_CASE(7)
		VN_ATLAS_CASE(8) VN_ATLAS_CASE(9) VN_ATLAS_CASE(10) VN_ATLAS_CASE(11) VN_ATLAS_CASE(12) VN_ATLAS_CASE(13) VN_ATLAS_CASE(14) VN_ATLAS_CASE(15)
		VN_ATLAS_CASE(16) VN_ATLAS_CASE(17) VN_ATLAS_CASE(18) VN_ATLAS_CASE(19) VN_ATLAS_CASE(20) VN_ATLAS_CASE(21) VN_ATLAS_CASE(22) VN_ATLAS_CASE(23)
		VN_ATLAS_CASE(24) VN_ATLAS_CASE(25) VN_ATLAS_CASE(26) VN_ATLAS_CASE(27) VN_ATLAS_CASE(28) VN_ATLAS_CASE(29) VN_ATLAS_CASE(30) VN_ATLAS_CASE(31)
#undef VN_ATLAS_CASE
	}
	return texel;
}

void main()
{
	vec2 atlasSize;
	const vec4 texel = SampleAtlas(atlasSize);
	const float distance = Median(texel.r, texel.g, texel.b);
	const float screenDistance = ScreenPixelRange(atlasSize) * (distance - 0.5);
	const float opacity = clamp(screenDistance + 0.5, 0.0, 1.0);
	if (opacity == 0.0)
		discard;
	o_Color = vec4(v_Color.rgb, v_Color.a * opacity);
}
