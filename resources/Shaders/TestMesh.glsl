// A mesh in the renderer's vertex layout, moved by a pass-level offset and coloured by the draw's
// push constants and a pass-level image: the draw tests' mesh.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_QTangent; // tangent frame as a quaternion; w < 0: left-handed
layout(location = 2) in vec2 a_TexCoord;

layout(push_constant) uniform Uniforms
{
	uint TransformOffset;
	int ViewIndex;
	uint BoneBase;
	uint BonesPerInstance;
	vec4 Color;
} u_Uniforms;

layout(set = 1, binding = 0) uniform Pass
{
	vec4 Offset;
} u_Pass;

layout(location = 0) out vec2 v_TexCoord;

void main()
{
	v_TexCoord = a_TexCoord;
	gl_Position = vec4(a_Position + u_Pass.Offset.xyz, 1.0);
}

#pragma stage fragment
layout(push_constant) uniform Uniforms
{
	uint TransformOffset;
	int ViewIndex;
	uint BoneBase;
	uint BonesPerInstance;
	vec4 Color;
} u_Uniforms;

layout(set = 2, binding = 0) uniform texture2D u_PassImage;
layout(set = 2, binding = 1) uniform sampler u_PassSampler;

layout(location = 0) in vec2 v_TexCoord;
layout(location = 0) out vec4 o_Color;

void main()
{
	o_Color = u_Uniforms.Color * texture(sampler2D(u_PassImage, u_PassSampler), v_TexCoord);
}
