// The opaque physically based material of meshes. Its interface is what materials and passes bind
// by name: the four maps of descriptor set 0, each with its own sampler, and the push block every
// mesh shader shares (a 16-byte per-draw header the renderer writes, then the material's members).
// The lighting that reads these outputs belongs to the deferred passes.
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_QTangent; // tangent frame as a quaternion; w < 0: left-handed
layout(location = 2) in vec2 a_TexCoord;

layout(push_constant) uniform MaterialUniforms
{
	uint TransformOffset;
	int ViewIndex;
	uint BoneTransformBaseIndex;
	uint BonesPerInstance;
	vec3 AlbedoColor;
	float Emission;
	float Metalness;
	float Roughness;
	bool UseNormalMap;
	vec2 UVScale;
	vec2 UVOffset;
} u_MaterialUniforms;

layout(location = 0) out vec2 v_TexCoord;
layout(location = 1) out mat3 v_TangentFrame;

// The tangent frame (tangent, bitangent, normal) of a packed vertex's quaternion.
mat3 TangentFrameOf(vec4 packedFrame)
{
	vec4 q = normalize(packedFrame);
	vec3 tangent = vec3(1.0 - 2.0 * (q.y * q.y + q.z * q.z), 2.0 * (q.x * q.y + q.w * q.z), 2.0 * (q.x * q.z - q.w * q.y));
	vec3 normal = vec3(2.0 * (q.x * q.z + q.w * q.y), 2.0 * (q.y * q.z - q.w * q.x), 1.0 - 2.0 * (q.x * q.x + q.y * q.y));
	float handedness = q.w < 0.0 ? -1.0 : 1.0;
	return mat3(tangent, handedness * cross(normal, tangent), normal);
}

void main()
{
	v_TexCoord = a_TexCoord * u_MaterialUniforms.UVScale + u_MaterialUniforms.UVOffset;
	v_TangentFrame = TangentFrameOf(a_QTangent);
	gl_Position = vec4(a_Position, 1.0);
}

#pragma stage fragment
layout(push_constant) uniform MaterialUniforms
{
	uint TransformOffset;
	int ViewIndex;
	uint BoneTransformBaseIndex;
	uint BonesPerInstance;
	vec3 AlbedoColor;
	float Emission;
	float Metalness;
	float Roughness;
	bool UseNormalMap;
	vec2 UVScale;
	vec2 UVOffset;
} u_MaterialUniforms;

layout(set = 0, binding = 0) uniform texture2D u_AlbedoTexture;
layout(set = 0, binding = 1) uniform sampler u_AlbedoSampler;
layout(set = 0, binding = 2) uniform texture2D u_NormalTexture;
layout(set = 0, binding = 3) uniform sampler u_NormalSampler;
layout(set = 0, binding = 4) uniform texture2D u_MetalnessTexture;
layout(set = 0, binding = 5) uniform sampler u_MetalnessSampler;
layout(set = 0, binding = 6) uniform texture2D u_RoughnessTexture;
layout(set = 0, binding = 7) uniform sampler u_RoughnessSampler;

layout(location = 0) in vec2 v_TexCoord;
layout(location = 1) in mat3 v_TangentFrame;

layout(location = 0) out vec4 o_Albedo;             // colour, emission
layout(location = 1) out vec4 o_Normal;             // normal in the mesh's space
layout(location = 2) out vec4 o_MetalnessRoughness; // metalness, roughness

void main()
{
	const vec4 albedo = texture(sampler2D(u_AlbedoTexture, u_AlbedoSampler), v_TexCoord);
	vec3 normal = normalize(v_TangentFrame[2]);
	if (u_MaterialUniforms.UseNormalMap)
		normal = normalize(v_TangentFrame * (texture(sampler2D(u_NormalTexture, u_NormalSampler), v_TexCoord).rgb * 2.0 - 1.0));
	const float metalness = texture(sampler2D(u_MetalnessTexture, u_MetalnessSampler), v_TexCoord).b * u_MaterialUniforms.Metalness;
	const float roughness = texture(sampler2D(u_RoughnessTexture, u_RoughnessSampler), v_TexCoord).g * u_MaterialUniforms.Roughness;

	o_Albedo = vec4(albedo.rgb * u_MaterialUniforms.AlbedoColor, u_MaterialUniforms.Emission);
	o_Normal = vec4(normal, 1.0);
	o_MetalnessRoughness = vec4(metalness, max(roughness, 0.05), 0.0, 1.0);
}
