#pragma once

#include "Vorna/Editor/EditorPanel.h"

#include <string>

namespace Vorna {

// Stands in for a registered panel whose own class the editor does not have yet: a window with the
// panel's name, filled with a solid colour derived from its id (PlaceholderColour), so that a
// screenshot shows which panels are open and where. Main thread.
class PlaceholderPanel : public EditorPanel
{
public:
	// `id` is the registration id the colour comes from; `name` titles the window.
	PlaceholderPanel(std::string id, std::string name);

	void OnImGuiRender(bool& isOpen) override;

	const std::string& GetID() const { return m_ID; }

private:
	std::string m_ID;
	std::string m_Name;
};

} // namespace Vorna
