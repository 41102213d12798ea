#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

class DialogWidgets;

// The editor's modal popups: the unsaved-changes question ("Save", "Discard" or "Cancel" before
// the edited scene is replaced) and queued message boxes with an "OK" button. The buttons'
// behaviour is here; RenderEditorMessageBoxes draws the message boxes with Dear ImGui, and the
// question's drawing comes with the editor's interface. Main thread.
class EditorPopups
{
public:
	// A message box: its title and its body text.
	struct MessageBox
	{
		std::string Title;
		std::string Body;
	};

	// Queues a message box; it shows once no other popup is open.
	void ShowMessageBox(std::string title, std::string body) { m_MessageBoxes.push_back({ std::move(title), std::move(body) }); }
	// The queued boxes, oldest first.
	const std::vector<MessageBox>& GetMessageBoxes() const { return m_MessageBoxes; }
	// The "OK" button of the oldest box: closes it. Nothing when none is queued.
	void CloseMessageBox()
	{
		if (!m_MessageBoxes.empty())
			m_MessageBoxes.erase(m_MessageBoxes.begin());
	}

	// A message box whose body a function draws, once per frame while it is open.
	struct CustomMessageBox
	{
		std::string Title;
		float Width = 0.0f; // pixels; the height follows the content
		std::function<void(DialogWidgets&)> Render;
		uint32_t Opening = 0; // counts every opening from 1, so a box opened again is a new popup
	};

	// Opens a drawn message box; one of the same title is replaced, render function and all.
	void ShowCustomMessageBox(std::string title, float width, std::function<void(DialogWidgets&)> render)
	{
		CloseCustomMessageBox(title);
		m_CustomMessageBoxes.push_back({ std::move(title), width, std::move(render), ++m_Openings });
	}
	const std::vector<CustomMessageBox>& GetCustomMessageBoxes() const { return m_CustomMessageBoxes; }
	// Closes the drawn box of that title (its close button, or its body asked to close).
	void CloseCustomMessageBox(std::string_view title)
	{
		std::erase_if(m_CustomMessageBoxes, [title](const CustomMessageBox& box) { return box.Title == title; });
	}

	// Keeps the actions that "Save" and "Discard" run, replacing the earlier pair.
	void SetUnsavedChangesActions(std::function<void()> onSave, std::function<void()> onDiscard);
	// Queues the question; it shows at the next interface pass.
	void ShowUnsavedChangesPopup() { m_UnsavedChangesQueued = true; }
	bool IsUnsavedChangesPopupQueued() const { return m_UnsavedChangesQueued; }

	// The three buttons: each closes the question; "Save" and "Discard" first run their action.
	// Nothing while no question is queued.
	void ChooseSave();
	void ChooseDiscard();
	void ChooseCancel();

private:
	// Closes the question and runs `action` (taken out first, so an action may queue a new one).
	void Close(std::function<void()> action);

	std::vector<MessageBox> m_MessageBoxes;
	std::vector<CustomMessageBox> m_CustomMessageBoxes;
	uint32_t m_Openings = 0;
	std::function<void()> m_OnSave;
	std::function<void()> m_OnDiscard;
	bool m_UnsavedChangesQueued = false;
};

} // namespace Vorna
