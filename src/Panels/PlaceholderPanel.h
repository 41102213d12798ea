#pragma once

#include "Vorna/Editor/EditorPanel.h"
#include "Vorna/ImGui/ImGuiCalls.h"

#include <cstdint>
#include <string>

namespace Vorna {

// Stands in for a registered panel whose own class the editor does not have yet: a window with the
// panel's name, filled with a solid colour derived from its id, so that a screenshot shows which
// panels are open and where. Main thread.
class PlaceholderPanel : public EditorPanel
{
public:
	// `id` is the registration id the colour comes from; `name` titles the window.
	PlaceholderPanel(std::string id, std::string name);

	void OnImGuiRender(bool& isOpen) override;

	// The fill colour of the id: the low three bytes of its Identifier hash as red, green and blue.
	static WindowColour ColourOf(std::string_view id);
	const std::string& GetID() const { return m_ID; }

private:
	std::string m_ID;
	std::string m_Name;
	WindowColour m_Colour;
};

} // namespace Vorna
