// The opaque physically based material of skinned meshes: VornaPBR_Static with the bone
// influences and the frame's bone matrices.
#version 450
#define VN_SKINNED

#pragma stage vertex
#include "VornaPBRVertexStage.glslh"

#pragma stage fragment
#include "VornaPBRGBuffer.glslh"
