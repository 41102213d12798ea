// Writes a gradient into a storage image of the pass: the compute tests' writer.
#version 450

#pragma stage compute
layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 1, binding = 0, rgba8) uniform writeonly image2D o_Image;

void main()
{
	const ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
	imageStore(o_Image, texel, vec4(float(texel.x) / 255.0, float(texel.y) / 255.0, 0.5, 1.0));
}
