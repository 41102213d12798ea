// Selected meshes as a mask (1 where a selected mesh covers the pixel), for the selection outline.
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
layout(location = 0) out vec4 o_Mask;

void main()
{
	o_Mask = vec4(1.0);
}
