// The transparent physically based material of meshes: the opaque material's maps and per-draw
// header, with the members of transmission and absorption after its own. Its interface is what
// materials and passes bind by name; the lighting and refraction belong to the transparency pass.
#version 450
#define VN_PBR_EXTRA_MEMBERS float Transparency; float IOR; float Transmission; float Thickness; vec3 AbsorptionColor;

#pragma stage vertex
#include "VornaPBRVertexStage.glslh"

#pragma stage fragment
#include "VornaPBRSurface.glslh"

layout(location = 0) out vec4 o_Color;

void main()
{
	const PBRSurface surface = SampleSurface();
	// Light passing a slab of the material's thickness, tinted by its absorption.
	const vec3 absorbed = pow(u_MaterialUniforms.AbsorptionColor, vec3(u_MaterialUniforms.Thickness));
	const vec3 transmitted = mix(vec3(1.0), absorbed, u_MaterialUniforms.Transmission);
	const float facing = abs(surface.Normal.z) / max(u_MaterialUniforms.IOR, 1.0);
	const vec3 colour = surface.Albedo.rgb * u_MaterialUniforms.AlbedoColor * transmitted * (1.0 + u_MaterialUniforms.Emission);
	// A plain stand-in for the specular part, so that every map reaches the output.
	const vec3 specular = mix(vec3(0.04), colour, surface.Metalness) * (1.0 - surface.Roughness) * (1.0 - facing);
	o_Color = vec4(colour + specular, 1.0 - u_MaterialUniforms.Transparency);
}
