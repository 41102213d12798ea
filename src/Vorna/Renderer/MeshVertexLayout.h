#pragma once

#include "Vorna/Renderer/Pipeline.h"

namespace Vorna {

// The vertex layout of a mesh source's vertex buffer (PackedVertex, stride 28): "a_Position",
// "a_QTangent" (four normalised shorts) and "a_TexCoord". Every mesh pipeline uses it.
VertexBufferLayout MeshVertexLayout();
// The layout of a skinned source's bone influence buffer (BoneInfluence, stride 32):
// "a_BoneIndices" and "a_BoneWeights".
VertexBufferLayout BoneInfluenceLayout();

} // namespace Vorna
