// The opaque physically based material of meshes, drawn into the G-buffer. Its interface is what
// materials and passes bind by name: the four maps of descriptor set 0, each with its own sampler,
// the push block every mesh shader shares (a 16-byte per-draw header the renderer writes, then the
// material's members) and the frame's camera and instance buffers of set 1.
#version 450

#pragma stage vertex
#include "VornaPBRVertexStage.glslh"

#pragma stage fragment
#include "VornaPBRGBuffer.glslh"
