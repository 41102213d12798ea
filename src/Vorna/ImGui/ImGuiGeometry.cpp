#include "Vorna/ImGui/ImGuiGeometry.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

namespace Vorna {

static_assert(sizeof(ImDrawVert) == ImGuiGeometry::VertexSize, "the input layout reads 20-byte vertices");
static_assert(sizeof(ImDrawIdx) == ImGuiGeometry::IndexSize, "the index buffer holds 16-bit indices");

size_t ImGuiGeometry::GrowOnlySize(size_t current, size_t required, size_t headroom)
{
	return current >= required ? current : required + headroom;
}

bool ImGuiGeometry::Fill(const ImDrawData& drawData, size_t vertexBufferBytes, size_t indexBufferBytes)
{
	// The lists are summed here rather than trusting the totals, which a caller may have left stale.
	size_t vertexBytes = 0;
	size_t indexBytes = 0;
	for (const ImDrawList* list : drawData.CmdLists)
	{
		vertexBytes += size_t(list->VtxBuffer.Size) * VertexSize;
		indexBytes += size_t(list->IdxBuffer.Size) * IndexSize;
	}
	if (vertexBytes > vertexBufferBytes || indexBytes > indexBufferBytes)
		return false;

	m_Vertices.assign(vertexBufferBytes, std::byte{ 0 });
	m_Indices.assign(indexBufferBytes / IndexSize, 0);
	std::byte* vertices = m_Vertices.data();
	uint16_t* indices = m_Indices.data();
	for (const ImDrawList* list : drawData.CmdLists)
	{
		if (list->VtxBuffer.Size > 0)
			std::memcpy(vertices, list->VtxBuffer.Data, size_t(list->VtxBuffer.Size) * VertexSize);
		if (list->IdxBuffer.Size > 0)
			std::memcpy(indices, list->IdxBuffer.Data, size_t(list->IdxBuffer.Size) * IndexSize);
		vertices += size_t(list->VtxBuffer.Size) * VertexSize;
		indices += list->IdxBuffer.Size;
	}
	return true;
}

void ImGuiGeometry::Clear()
{
	m_Vertices = {};
	m_Indices = {};
}

} // namespace Vorna
