// The opaque physically based material of meshes. Its interface is what materials and passes bind
// by name: the four maps of descriptor set 0, each with its own sampler, and the push block every
// mesh shader shares (a 16-byte per-draw header the renderer writes, then the material's members).
// The lighting that reads these outputs belongs to the deferred passes.
#version 450

#pragma stage vertex
#include "VornaPBRVertexStage.glslh"

#pragma stage fragment
#include "VornaPBRSurface.glslh"

layout(location = 0) out vec4 o_Albedo;             // colour, emission
layout(location = 1) out vec4 o_Normal;             // normal in the mesh's space
layout(location = 2) out vec4 o_MetalnessRoughness; // metalness, roughness

void main()
{
	const PBRSurface surface = SampleSurface();
	o_Albedo = vec4(surface.Albedo.rgb * u_MaterialUniforms.AlbedoColor, u_MaterialUniforms.Emission);
	o_Normal = vec4(surface.Normal, 1.0);
	o_MetalnessRoughness = vec4(surface.Metalness, max(surface.Roughness, 0.05), 0.0, 1.0);
}
