#include "Vorna/ImGui/PlaceholderWindow.h"

#include "Vorna/Core/Identifier.h"

#include <string>

namespace Vorna {

WindowColour PlaceholderColour(std::string_view id)
{
	const uint32_t hash = Identifier::Hash(id);
	const auto channel = [hash](int shift) { return float((hash >> shift) & 0xFFu) / 255.0f; };
	return WindowColour{ channel(0), channel(8), channel(16), 1.0f };
}

void DrawPlaceholderWindow(std::string_view name, std::string_view id, bool& isOpen)
{
	ImGuiCalls* ui = ImGuiCalls::Get();
	if (!isOpen || !ui)
		return;
	// Keyed by the id, so a renamed window keeps its placement.
	if (ui->Begin(std::string(name) + "###" + std::string(id), &isOpen, 0))
		ui->FillWindow(PlaceholderColour(id));
	ui->End();
}

} // namespace Vorna
