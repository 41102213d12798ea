#include "Vorna/ImGui/ImGuiDrawCommands.h"

#include "Vorna/ImGui/ImGuiBindingSetCache.h"
#include "Vorna/ImGui/ImGuiTextureRegistry.h"

#include <imgui.h>

namespace Vorna {

namespace {

// The id without ImDrawCmd::GetTexID's assertion: a texture ImGui has not seen uploaded yet reads
// as 0 and draws with the fallback slot.
uint64_t TextureIdOf(const ImDrawCmd& command)
{
	const ImTextureRef& ref = command.TexRef;
	return uint64_t(ref._TexData ? ref._TexData->TexID : ref._TexID);
}

} // namespace

void RecordImGuiDrawCommands(const ImDrawData& drawData, glm::vec2 framebufferSize, const ImGuiTextureRegistry& textures,
							 ImGuiBindingSetCache& bindingSets, ImGuiDrawSink& sink)
{
	const glm::vec2 displayPos(drawData.DisplayPos.x, drawData.DisplayPos.y);
	const glm::vec2 displaySize(drawData.DisplaySize.x, drawData.DisplaySize.y);
	const glm::vec2 clipScale = ImGuiClipScale(displaySize, framebufferSize);

	uint32_t vertexOffset = 0;
	uint32_t indexOffset = 0;
	for (ImDrawList* list : drawData.CmdLists)
	{
		for (const ImDrawCmd& command : list->CmdBuffer)
		{
			if (command.UserCallback)
			{
				// Every draw sets its whole state, so there is nothing to reset; the marker value
				// is no function and must never be called.
				if (command.UserCallback != ImDrawCallback_ResetRenderState)
					command.UserCallback(list, &command);
				continue;
			}

			const ImGuiTextureInfo* texture = textures.Resolve(TextureIdOf(command));
			if (!texture)
				continue;
			RHI::IBindingSet* bindingSet = bindingSets.Get(*texture);

			const glm::vec4 clipRect(command.ClipRect.x, command.ClipRect.y, command.ClipRect.z, command.ClipRect.w);
			const std::optional<ImGuiScissor> scissor = ImGuiClipToScissor(clipRect, displayPos, clipScale, framebufferSize);
			if (!bindingSet || !scissor)
				continue;

			ImGuiDrawCall call;
			call.BindingSet = bindingSet;
			call.Scissor = *scissor;
			call.PushConstants = MakeImGuiPushConstants(displayPos, displaySize, texture->DisplayFlag0, texture->DisplayFlag1);
			call.IndexCount = command.ElemCount;
			call.StartIndex = command.IdxOffset + indexOffset;
			call.StartVertex = command.VtxOffset + vertexOffset;
			sink.Draw(call);
		}
		vertexOffset += uint32_t(list->VtxBuffer.Size);
		indexOffset += uint32_t(list->IdxBuffer.Size);
	}
}

} // namespace Vorna
