#include "EditorLayer/EditorMessageBoxes.h"

#include "EditorLayer/EditorPopups.h"
#include "EditorLayer/ImGuiDialogWidgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cfloat>
#include <string>

namespace Vorna {

namespace {

// Begins the modal; the first time, opens it centred on the main viewport. A width of 0 lets the
// content decide the width too.
bool BeginModal(const std::string& popupId, float width, bool* open)
{
	if (!ImGui::IsPopupOpen(popupId.c_str()))
		ImGui::OpenPopup(popupId.c_str());
	ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
	if (width > 0.0f)
		ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, FLT_MAX));
	return ImGui::BeginPopupModal(popupId.c_str(), open, ImGuiWindowFlags_AlwaysAutoResize);
}

void RenderCustomBox(EditorPopups& popups, ImGuiDialogWidgets& widgets)
{
	// A copy: the body may open or close boxes, which changes the list under it.
	const EditorPopups::CustomMessageBox box = popups.GetCustomMessageBoxes().front();
	bool open = true;
	bool closeRequested = false;
	if (BeginModal(fmt::format("{}##MessageBox{}", box.Title, box.Opening), box.Width, &open))
	{
		widgets.TakeCloseRequest();
		box.Render(widgets);
		closeRequested = widgets.TakeCloseRequest();
		ImGui::EndPopup();
	}
	if (!closeRequested && open)
		return;
	// Only this opening goes: a body that opened its own title again keeps the new box.
	for (const EditorPopups::CustomMessageBox& current : popups.GetCustomMessageBoxes())
	{
		if (current.Title == box.Title && current.Opening == box.Opening)
		{
			popups.CloseCustomMessageBox(box.Title);
			break;
		}
	}
}

void RenderQueuedBox(EditorPopups& popups)
{
	const EditorPopups::MessageBox& box = popups.GetMessageBoxes().front();
	bool open = true;
	bool ok = false;
	if (BeginModal(box.Title + "##MessageBox", 0.0f, &open))
	{
		ImGui::TextUnformatted(box.Body.c_str());
		ImGui::Spacing();
		ok = ImGui::Button("OK");
		if (ok)
			ImGui::CloseCurrentPopup();
		ImGui::EndPopup();
	}
	if (ok || !open)
		popups.CloseMessageBox();
}

} // namespace

void RenderEditorMessageBoxes(EditorPopups& popups, ImGuiDialogWidgets& widgets)
{
	if (!popups.GetCustomMessageBoxes().empty())
		RenderCustomBox(popups, widgets);
	else if (!popups.GetMessageBoxes().empty())
		RenderQueuedBox(popups);
}

} // namespace Vorna
