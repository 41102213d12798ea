#include "EditorLayer/EditorMessageBoxes.h"

#include "EditorLayer/EditorPopups.h"
#include "EditorLayer/ImGuiDialogWidgets.h"
#include "Vorna/ImGui/ImGuiExMessageBox.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Vorna {

namespace {

// The editor box handed to the UI kit's queue: handed once per opening, forgotten when it closes.
struct HandedBox
{
	const EditorPopups* Owner = nullptr;
	std::string Title;
	uint32_t Opening = 0; // of a drawn box; 0 for a text box
	// Set once the box left the editor's queue, so a later box of the same title is not taken for it.
	std::shared_ptr<bool> Dequeued = std::make_shared<bool>(false);
};
std::optional<HandedBox> s_Handed;

bool IsQueued(const EditorPopups& popups, const HandedBox& handed)
{
	if (*handed.Dequeued)
		return false;
	if (handed.Opening != 0)
	{
		for (const EditorPopups::CustomMessageBox& box : popups.GetCustomMessageBoxes())
			if (box.Title == handed.Title && box.Opening == handed.Opening)
				return true;
		return false;
	}
	return !popups.GetMessageBoxes().empty() && popups.GetMessageBoxes().front().Title == handed.Title;
}

// Takes the handed box out of the editor's queue, unless something else already did.
void Dequeue(EditorPopups& popups, const HandedBox& handed)
{
	if (!IsQueued(popups, handed))
		return;
	*handed.Dequeued = true;
	if (handed.Opening != 0)
		popups.CloseCustomMessageBox(handed.Title);
	else
		popups.CloseMessageBox();
}

// Widens the current window's content to `width` window pixels: an auto-resizing box then keeps
// that width while its height follows the content.
void ReserveWidth(float width)
{
	ImGuiWindow* window = ImGui::GetCurrentWindow();
	const float right = window->DC.CursorStartPos.x + width - 2.0f * window->WindowPadding.x;
	window->DC.CursorMaxPos.x = std::max(window->DC.CursorMaxPos.x, right);
	window->DC.IdealMaxPos.x = std::max(window->DC.IdealMaxPos.x, right);
}

void HandOverCustomBox(EditorPopups& popups, ImGuiDialogWidgets& widgets, const EditorPopups::CustomMessageBox& box)
{
	HandedBox handed{ &popups, box.Title, box.Opening };
	// The height follows the content, which changes as the body moves through its stages; a width
	// of 0 lets the content decide the width too. Handed over without a size, the box is placed
	// once (centred) and then stays put while its height changes, so a button the user aims at
	// does not move.
	const float width = box.Width;
	ImGuiEx::ShowMessageBox(box.Title.c_str(), [&popups, &widgets, handed, width, render = box.Render] {
		if (!IsQueued(popups, handed))
		{
			// Closed or replaced by code while open.
			ImGui::CloseCurrentPopup();
			return;
		}
		widgets.TakeCloseRequest();
		render(widgets);
		if (width > 0.0f)
			ReserveWidth(width);
		if (widgets.TakeCloseRequest())
		{
			ImGui::CloseCurrentPopup();
			Dequeue(popups, handed);
		}
	}, 0, 0);
	s_Handed = std::move(handed);
}

void HandOverTextBox(EditorPopups& popups, const EditorPopups::MessageBox& box)
{
	HandedBox handed{ &popups, box.Title, 0 };
	ImGuiEx::ShowMessageBox(box.Title.c_str(), [&popups, handed, body = box.Body] {
		if (!IsQueued(popups, handed))
		{
			ImGui::CloseCurrentPopup();
			return;
		}
		ImGui::TextUnformatted(body.c_str());
		ImGui::Spacing();
		if (ImGui::Button("OK"))
		{
			ImGui::CloseCurrentPopup();
			Dequeue(popups, handed);
		}
	}, 0, 0);
	s_Handed = std::move(handed);
}

} // namespace

void RenderEditorMessageBoxes(EditorPopups& popups, ImGuiDialogWidgets& widgets)
{
	// A box of another (gone) set of popups is not this set's to hand back.
	if (s_Handed && s_Handed->Owner != &popups)
		s_Handed.reset();
	if (!s_Handed)
	{
		if (!popups.GetCustomMessageBoxes().empty())
			HandOverCustomBox(popups, widgets, popups.GetCustomMessageBoxes().front());
		else if (!popups.GetMessageBoxes().empty())
			HandOverTextBox(popups, popups.GetMessageBoxes().front());
	}

	ImGuiEx::RenderMessageBoxes();

	if (!s_Handed)
		return;
	const ImGuiEx::MessageBoxData* box = ImGuiEx::FindMessageBox(s_Handed->Title.c_str());
	if (box && (box->ShouldOpen || box->IsOpen))
		return;
	// Closed: by its body, by its title bar's close button (which tells the body nothing) or by code.
	Dequeue(popups, *s_Handed);
	s_Handed.reset();
}

} // namespace Vorna
