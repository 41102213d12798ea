#pragma once

#include "Panels/PlaceholderPanel.h"

namespace Vorna {

// The project's asset browser. So far it keeps the editor's view of the asset folder current and
// draws as a placeholder; its folder tree and item grid come later. There is one panel, reached
// through `s_Instance` while it lives. Main thread.
class ContentBrowserPanel : public PlaceholderPanel
{
public:
	ContentBrowserPanel(std::string id, std::string name);
	~ContentBrowserPanel() override;

	// Rescans the active project's asset folder: files not yet registered are imported and the
	// registry file is written. Nothing without an active project. Virtual so that the agent
	// tools, which the panels' library links, reach it without linking back.
	virtual void Refresh();

	// The live panel; null before it is made and after it is gone.
	static inline ContentBrowserPanel* s_Instance = nullptr;
};

} // namespace Vorna
