#include "Panels/PlaceholderPanel.h"

#include "Vorna/Core/Identifier.h"

#include <utility>

namespace Vorna {

PlaceholderPanel::PlaceholderPanel(std::string id, std::string name)
	: m_ID(std::move(id)), m_Name(std::move(name)), m_Colour(ColourOf(m_ID))
{
}

WindowColour PlaceholderPanel::ColourOf(std::string_view id)
{
	const uint32_t hash = Identifier::Hash(id);
	const auto channel = [hash](int shift) { return float((hash >> shift) & 0xFFu) / 255.0f; };
	return WindowColour{ channel(0), channel(8), channel(16), 1.0f };
}

void PlaceholderPanel::OnImGuiRender(bool& isOpen)
{
	ImGuiCalls* ui = ImGuiCalls::Get();
	if (!isOpen || !ui)
		return;
	// The window is named after the panel and keyed by its id, so renaming keeps its placement.
	if (ui->Begin(m_Name + "###" + m_ID, &isOpen, 0))
		ui->FillWindow(m_Colour);
	ui->End();
}

} // namespace Vorna
