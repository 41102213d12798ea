#pragma once

#include "Vorna/ImGui/ImGuiDrawMath.h"

#include <glm/vec2.hpp>

#include <cstdint>

struct ImDrawData;

namespace Vorna {

class ImGuiBindingSetCache;
class ImGuiTextureRegistry;

namespace RHI {
class IBindingSet;
}

// One indexed draw of ImGui geometry, with everything that differs between draws.
struct ImGuiDrawCall
{
	RHI::IBindingSet* BindingSet = nullptr;
	ImGuiScissor Scissor;
	ImGuiPushConstants PushConstants;
	uint32_t IndexCount = 0;
	uint32_t StartIndex = 0;  // into the whole index buffer
	uint32_t StartVertex = 0; // into the whole vertex buffer
};

// Receives the draws of a frame in order; the renderer records them into its command list.
class ImGuiDrawSink
{
public:
	virtual ~ImGuiDrawSink() = default;
	virtual void Draw(const ImGuiDrawCall& call) = 0;
};

// Turns the draw data's commands into draws over geometry uploaded back to back in draw-list order
// (ImGuiGeometry): resolves each command's texture id, takes its binding set from the cache (also
// for a command clipped away, so a view keeps its set while it stays on screen) and clips it to the
// framebuffer (pixels). A command whose texture resolves to nothing or whose set cannot be made is
// skipped; user callbacks are called in their place in the order.
void RecordImGuiDrawCommands(const ImDrawData& drawData, glm::vec2 framebufferSize, const ImGuiTextureRegistry& textures,
							 ImGuiBindingSetCache& bindingSets, ImGuiDrawSink& sink);

} // namespace Vorna
