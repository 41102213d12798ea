#pragma once

#include <filesystem>

namespace Vorna {

class EditorLayer;

// Editor-wide actions for code that holds no EditorLayer (code editor windows, the simplified
// front end, the content browser, welcome screens). The layer registers itself when it attaches;
// while none is registered every action does nothing and every query answers false. Main thread.
class EditorActions
{
public:
	// The layer the actions go to; null unregisters. Not owned.
	static void RegisterEditorLayer(EditorLayer* layer);
	static EditorLayer* GetEditorLayer();

	static void OpenFileInEditor(const std::filesystem::path& path);
	static void ReloadCurrentFile();
	// True focuses the last code editor window; false closes them all.
	static void SetEditorVisible(bool visible);
	// The code editor holds open files.
	static bool IsEditorVisible();
	static void SetAgentVisible(bool visible);
	static bool IsAgentVisible();
	// Opens the left dock group and the scene hierarchy (the sidebar's page in simple mode) and
	// focuses its window.
	static void FocusSceneHierarchyPanel();
	static bool IsSceneHierarchyVisible();
	// Shows the file tree (the sidebar's page in simple mode) and focuses it; nothing for an empty path.
	static void ShowInFileTree(const std::filesystem::path& path);
	// Opens the content browser and focuses it; nothing for an empty path.
	static void ShowInContentBrowser(const std::filesystem::path& path);
	// True when the path names something strictly inside the active project's asset folder that is
	// not hidden by a leading '.' in its first component. Links and ".." are resolved first, so a
	// path that leaves the folder through them is outside. False without a project; needs no layer.
	static bool IsPathInActiveAssetDirectory(const std::filesystem::path& path);
	// Opens the project, asking about unsaved changes first.
	static void OpenProject(const std::filesystem::path& path);
	// The path and the active project's file are the same file. Needs no layer.
	static bool IsActiveProjectFile(const std::filesystem::path& path);

private:
	static EditorLayer* s_EditorLayer;
};

} // namespace Vorna
