// Writes one image level from another of any size: each destination texel samples the source with
// linear filtering at its own centre, so a level of half the size gets the 2x2 average. Used for
// mip chains and for scaled image copies.
#version 450

#pragma stage compute
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform texture2D u_InputTexture; // the source level only
layout(set = 0, binding = 1) uniform sampler u_Sampler;        // left empty: linear, clamped
layout(set = 0, binding = 2) uniform writeonly image2D o_OutputTexture;

layout(push_constant) uniform PushConstants
{
	vec2 TexelSize; // 1 / destination size
	uint SourceMip; // the level read; the source view holds that level alone
} u_Push;

void main()
{
	const ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
	if (any(greaterThanEqual(texel, imageSize(o_OutputTexture))))
		return;
	const vec2 uv = (vec2(texel) + 0.5) * u_Push.TexelSize;
	imageStore(o_OutputTexture, texel, textureLod(sampler2D(u_InputTexture, u_Sampler), uv, 0.0));
}
