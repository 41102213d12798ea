#include "EditorLayer/EditorImGuiQueries.h"

#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExMessageBox.h"
#include "Vorna/ImGui/ImGuiFonts.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <limits>

namespace Vorna::EditorImGui {

namespace {

constexpr const char* InvalidPrefabTitle = "Cannot duplicate an invalid prefab Entity!";

// A font of the editor's set, when it was loaded (a bare context has only ImGui's own).
class ScopedEditorFont
{
public:
	explicit ScopedEditorFont(const char* name) : m_Pushed(ImGuiEx::Fonts::Has(name))
	{
		if (m_Pushed)
			ImGuiEx::Fonts::PushFont(name);
	}
	~ScopedEditorFont()
	{
		if (m_Pushed)
			ImGuiEx::Fonts::PopFont();
	}
	ScopedEditorFont(const ScopedEditorFont&) = delete;
	ScopedEditorFont& operator=(const ScopedEditorFont&) = delete;

private:
	bool m_Pushed;
};

void DrawInvalidPrefabBody(const std::string& site)
{
	{
		ScopedEditorFont medium("Medium");
		ImGui::TextUnformatted("Please fix the prefab reference before duplicating the entity.Follow these steps to fix the reference:");
		ImGui::TextUnformatted("1. Enable \"Advanced Mode\". Open Settings (gear icon) -> \"Editor\" and make sure that \"Advanced Mode\" is checked.");
		ImGui::TextUnformatted("2. Navigate to \"View\" -> \"Asset Manager\" and enable \"Allow Editing\".");
		ImGui::TextUnformatted("3. Search for the prefab by file name.");
		ImGui::TextUnformatted("4. Copy the Prefab's Handle.");
		ImGui::TextUnformatted("5. Select the entity in the Scene Hierarchy panel.");
		ImGui::TextUnformatted("6. Paste the Prefab's Handle into the \"Prefab ID\" field in the Prefab component (listed in the Properties panel)");
		ImGui::TextWrapped("The entity name should now appear blue in the Scene Hierarchy panel.\nIf you're having trouble fixing the issue please go to");
	}
	{
		ScopedEditorFont bold("Bold");
		ImGui::TextWrapped("%s", site.c_str());
	}
	{
		ScopedEditorFont medium("Medium");
		ImGui::TextWrapped("and navigate to \"Working withing Vorna\" -> \"Fixing Broken Prefabs\"");
	}
	if (ImGui::Button("Copy Link To Clipboard", ImVec2(160.0f, 28.0f)))
		ImGui::SetClipboardText((site + "/WorkingWithinVorna/FixingBrokenPrefabReferences").c_str());
}

} // namespace

bool WantsTextInput()
{
	return ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput;
}

bool IsWindowFocused(const std::string& windowName)
{
	return ImGui::GetCurrentContext() && ImGuiEx::IsWindowFocused(windowName.c_str(), true);
}

void FocusWindow(const std::string& windowName)
{
	if (!ImGui::GetCurrentContext())
		return;
	if (ImGuiWindow* window = ImGui::FindWindowByName(windowName.c_str()))
		ImGui::FocusWindow(window);
}

void ShowInvalidPrefabMessageBox(const std::string& documentationSite)
{
	ImGuiEx::ShowMessageBox(InvalidPrefabTitle, [documentationSite] { DrawInvalidPrefabBody(documentationSite); }, 0, 0, 0, 0,
		std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max(), ImGuiEx::MessageBoxOptions_AutoResize);
}

} // namespace Vorna::EditorImGui
