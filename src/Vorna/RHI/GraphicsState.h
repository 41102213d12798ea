#pragma once

#include "Vorna/RHI/BindingSet.h"
#include "Vorna/RHI/Buffer.h"
#include "Vorna/RHI/GraphicsPipeline.h"
#include "Vorna/RHI/Resources.h"

#include <vector>

namespace Vorna::RHI {

struct Viewport
{
	float minX = 0.0f; // pixels
	float maxX = 0.0f;
	float minY = 0.0f;
	float maxY = 0.0f;
	float minZ = 0.0f;
	float maxZ = 1.0f;
};

struct Rect
{
	int minX = 0; // pixels; max exclusive
	int maxX = 0;
	int minY = 0;
	int maxY = 0;
};

// Up to 16 viewports and scissor rectangles; empty lists cover the whole framebuffer.
struct ViewportState
{
	static constexpr uint32_t MaxViewports = 16;
	std::vector<Viewport> viewports;
	std::vector<Rect> scissorRects;
};

struct VertexBufferBinding
{
	IBuffer* buffer = nullptr;
	uint32_t slot = 0;
	uint64_t offset = 0; // bytes
};

struct IndexBufferBinding
{
	IBuffer* buffer = nullptr;
	Format format = Format::R16_UINT;
	uint32_t offset = 0; // bytes
};

// Everything a draw runs with. Setting it begins drawing into the framebuffer; the list ends that
// before any copy, clear or barrier.
struct GraphicsState
{
	IGraphicsPipeline* pipeline = nullptr;
	IFramebuffer* framebuffer = nullptr;
	ViewportState viewport;
	std::vector<IBindingSet*> bindings; // entry i: descriptor set i; null entries are skipped
	std::vector<VertexBufferBinding> vertexBuffers;
	IndexBufferBinding indexBuffer;
};

struct DrawArguments
{
	uint32_t vertexCount = 0; // indices for an indexed draw
	uint32_t instanceCount = 1;
	uint32_t startIndexLocation = 0;
	uint32_t startVertexLocation = 0;
	uint32_t startInstanceLocation = 0;
};

} // namespace Vorna::RHI
