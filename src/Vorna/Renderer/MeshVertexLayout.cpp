#include "Vorna/Renderer/MeshVertexLayout.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Renderer/MeshGeometry.h"
#include "Vorna/Renderer/PackedVertex.h"

namespace Vorna {

VertexBufferLayout MeshVertexLayout()
{
	VertexBufferLayout layout = { { ShaderDataType::Float3, "a_Position" }, { ShaderDataType::Short4Norm, "a_QTangent", true }, { ShaderDataType::Float2, "a_TexCoord" } };
	VN_CORE_VERIFY(layout.GetStride() == sizeof(PackedVertex), "the mesh layout must match PackedVertex");
	return layout;
}

VertexBufferLayout BoneInfluenceLayout()
{
	return { { ShaderDataType::Int4, "a_BoneIndices" }, { ShaderDataType::Float4, "a_BoneWeights" } };
}

} // namespace Vorna
