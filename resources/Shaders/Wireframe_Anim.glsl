// Skinned mesh edges in the material's colour: selected-mesh, collider and bone overlays.
#version 450
#define VN_SKINNED
#define VN_MESH_EXTRA_MEMBERS vec4 Color;

#pragma stage vertex
#include "SceneMeshDrawHeader.glslh"
#define VN_CAMERA_LAYOUT layout(std140, set = 1, binding = 0)
#include "SceneMeshVertex.glslh"

void main()
{
	TransformMeshVertex();
}

#pragma stage fragment
#include "SceneMeshDrawHeader.glslh"
layout(location = 0) out vec4 o_Color;

void main()
{
	o_Color = u_MaterialUniforms.Color;
}
