#include "Panels/ContentBrowserPanel.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Project/Project.h"

#include <utility>

namespace Vorna {

ContentBrowserPanel::ContentBrowserPanel(std::string id, std::string name) : PlaceholderPanel(std::move(id), std::move(name))
{
	s_Instance = this;
}

ContentBrowserPanel::~ContentBrowserPanel()
{
	// A panel manager torn down before the agent tools stop must not leave them a dangling panel.
	if (s_Instance == this)
		s_Instance = nullptr;
}

void ContentBrowserPanel::Refresh()
{
	if (const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager())
		manager->ReloadAssets();
}

} // namespace Vorna
