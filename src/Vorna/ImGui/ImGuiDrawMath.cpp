#include "Vorna/ImGui/ImGuiDrawMath.h"

#include <algorithm>

namespace Vorna {

ImGuiPushConstants MakeImGuiPushConstants(glm::vec2 displayPos, glm::vec2 displaySize, bool displayFlag0, bool displayFlag1)
{
	ImGuiPushConstants constants;
	constants.Scale[0] = 2.0f / displaySize.x;
	constants.Scale[1] = 2.0f / displaySize.y;
	constants.Translate[0] = -1.0f - displayPos.x * constants.Scale[0];
	constants.Translate[1] = -1.0f - displayPos.y * constants.Scale[1];
	constants.Flags = (displayFlag0 ? 1u : 0u) | (displayFlag1 ? 2u : 0u);
	return constants;
}

glm::vec2 ImGuiClipScale(glm::vec2 displaySize, glm::vec2 framebufferSize)
{
	return { displaySize.x > 0.0f ? framebufferSize.x / displaySize.x : 1.0f,
			 displaySize.y > 0.0f ? framebufferSize.y / displaySize.y : 1.0f };
}

std::optional<ImGuiScissor> ImGuiClipToScissor(glm::vec4 clipRect, glm::vec2 displayPos, glm::vec2 clipScale, glm::vec2 framebufferSize)
{
	const float minX = std::max((clipRect.x - displayPos.x) * clipScale.x, 0.0f);
	const float minY = std::max((clipRect.y - displayPos.y) * clipScale.y, 0.0f);
	const float maxX = std::min((clipRect.z - displayPos.x) * clipScale.x, framebufferSize.x);
	const float maxY = std::min((clipRect.w - displayPos.y) * clipScale.y, framebufferSize.y);
	// Written so that a NaN coordinate also counts as empty.
	if (!(maxX > minX) || !(maxY > minY))
		return std::nullopt;
	return ImGuiScissor{ int32_t(minX), int32_t(minY), int32_t(maxX), int32_t(maxY) };
}

} // namespace Vorna
