// Scene depth of opaque meshes, before anything is shaded (reversed depth).
#version 450

#pragma stage vertex
#include "SceneMeshDrawHeader.glslh"
#define VN_CAMERA_LAYOUT layout(std140, set = 1, binding = 0)
#include "SceneMeshVertex.glslh"

void main()
{
	TransformMeshVertex();
}

#pragma stage fragment
void main()
{
}
