#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct ImDrawData;

namespace Vorna {

// The CPU side of the renderer's geometry buffers. The GPU buffers only grow, with headroom, so a
// window that gains a few widgets does not make new buffers every frame; every frame uploads their
// whole size from these staging copies. The renderer's thread.
class ImGuiGeometry
{
public:
	static constexpr size_t VertexSize = 20;         // bytes of one ImDrawVert
	static constexpr size_t IndexSize = 2;           // bytes of one 16-bit index
	static constexpr size_t VertexHeadroom = 100000; // bytes: 5,000 vertices
	static constexpr size_t IndexHeadroom = 10000;   // bytes: 5,000 indices

	// The byte size a grow-only buffer must have for `required` bytes: `current` when that holds
	// them, else `required` plus the headroom.
	static size_t GrowOnlySize(size_t current, size_t required, size_t headroom);

	// Sizes the staging copies to the GPU buffers' byte sizes and copies every draw list's vertices
	// and indices into them back to back in draw-list order, the rest zero. False (and nothing
	// copied) when the draw data does not fit the buffers.
	bool Fill(const ImDrawData& drawData, size_t vertexBufferBytes, size_t indexBufferBytes);

	std::span<const std::byte> GetVertexBytes() const { return m_Vertices; }
	std::span<const uint16_t> GetIndices() const { return m_Indices; }
	// Drops the staging copies.
	void Clear();

private:
	std::vector<std::byte> m_Vertices;
	std::vector<uint16_t> m_Indices;
};

} // namespace Vorna
