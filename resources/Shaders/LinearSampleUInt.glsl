// LinearSample for unsigned-integer images (entity ids, lookup tables): integers cannot be
// filtered, so each destination texel takes the source texel under its centre.
#version 450
#extension GL_EXT_samplerless_texture_functions : require

#pragma stage compute
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform utexture2D u_InputTexture;
layout(set = 0, binding = 2) uniform writeonly uimage2D o_OutputTexture;

layout(push_constant) uniform PushConstants
{
	vec2 TexelSize;
	uint SourceMip;
} u_Push;

void main()
{
	const ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
	if (any(greaterThanEqual(texel, imageSize(o_OutputTexture))))
		return;
	const ivec2 sourceSize = textureSize(u_InputTexture, 0);
	const vec2 uv = (vec2(texel) + 0.5) * u_Push.TexelSize;
	const ivec2 source = clamp(ivec2(uv * vec2(sourceSize)), ivec2(0), sourceSize - 1);
	imageStore(o_OutputTexture, texel, texelFetch(u_InputTexture, source, 0));
}
