#include "Vorna/ImGui/ImGuiExMessageBox.h"

#include "Vorna/Core/Assert.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <unordered_map>

namespace Vorna::ImGuiEx {

namespace {

std::unordered_map<std::string, MessageBoxData> s_MessageBoxes;

// The box's centre: the main viewport's, or with CenterOnParentWindow that of the window it was
// queued from while that window exists.
ImVec2 BoxCentre(const MessageBoxData& box)
{
	if ((box.Options & MessageBoxOptions_CenterOnParentWindow) && box.ParentWindowID != 0)
	{
		if (const ImGuiWindow* parent = ImGui::FindWindowByID(box.ParentWindowID))
			return ImVec2(parent->Pos.x + parent->Size.x * 0.5f, parent->Pos.y + parent->Size.y * 0.5f);
	}
	return ImGui::GetMainViewport()->GetCenter();
}

void DrawBox(MessageBoxData& box)
{
	ImGui::SetNextWindowViewport(ImGui::GetMainViewport()->ID);
	if (box.Width != 0 || box.Height != 0)
	{
		ImGui::SetNextWindowPos(BoxCentre(box), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
		ImGui::SetNextWindowSize(ImVec2(static_cast<float>(box.Width), static_cast<float>(box.Height)), ImGuiCond_Appearing);
	}

	ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings;
	if (box.Options & MessageBoxOptions_NoTitleBar)
		flags |= ImGuiWindowFlags_NoTitleBar;
	if (box.Options & MessageBoxOptions_AutoResize)
		flags |= ImGuiWindowFlags_AlwaysAutoResize;
	else
		ImGui::SetNextWindowSizeConstraints(ImVec2(static_cast<float>(box.MinWidth), static_cast<float>(box.MinHeight)),
			ImVec2(static_cast<float>(box.MaxWidth), static_cast<float>(box.MaxHeight)));

	bool* openFlag = (box.Options & MessageBoxOptions_NoCloseButton) ? nullptr : &box.IsOpen;
	if (ImGui::BeginPopupModal(box.Title.c_str(), openFlag, flags))
	{
		VN_CORE_VERIFY(box.RenderFunction, "No render function provided for message box!");
		box.RenderFunction();
		ImGui::EndPopup();
	}
}

} // namespace

void ShowMessageBox(const char* title, const std::function<void()>& renderFunction, uint32_t width, uint32_t height,
	uint32_t minWidth, uint32_t minHeight, uint32_t maxWidth, uint32_t maxHeight, uint32_t options)
{
	MessageBoxData& box = s_MessageBoxes[title];
	box.Title = fmt::format("{}##MessageBox{}", title, s_MessageBoxes.size() + 1);
	box.RenderFunction = renderFunction;
	box.Options = options;
	box.Width = width;
	box.Height = height;
	box.MinWidth = minWidth;
	box.MinHeight = minHeight;
	box.MaxWidth = maxWidth;
	box.MaxHeight = maxHeight;
	const ImGuiWindow* current = GImGui ? GImGui->CurrentWindow : nullptr;
	box.ParentWindowID = current ? current->ID : 0;
	box.ShouldOpen = true;
}

void RenderMessageBoxes()
{
	for (auto& [title, box] : s_MessageBoxes)
	{
		if (box.ShouldOpen && !ImGui::IsPopupOpen(0u, ImGuiPopupFlags_AnyPopupId))
		{
			ImGui::OpenPopup(box.Title.c_str());
			box.ShouldOpen = false;
			box.IsOpen = true;
		}
		if (!box.IsOpen)
			continue;
		if (!ImGui::IsPopupOpen(box.Title.c_str()))
		{
			box.IsOpen = false;
			continue;
		}
		DrawBox(box);
	}
}

const MessageBoxData* FindMessageBox(const char* title)
{
	const auto found = s_MessageBoxes.find(title);
	return found == s_MessageBoxes.end() ? nullptr : &found->second;
}

} // namespace Vorna::ImGuiEx
