#include "Panels/PlaceholderPanel.h"

#include "Vorna/ImGui/PlaceholderWindow.h"

#include <utility>

namespace Vorna {

PlaceholderPanel::PlaceholderPanel(std::string id, std::string name) : m_ID(std::move(id)), m_Name(std::move(name))
{
}

void PlaceholderPanel::OnImGuiRender(bool& isOpen)
{
	DrawPlaceholderWindow(m_Name, m_ID, isOpen);
}

} // namespace Vorna
