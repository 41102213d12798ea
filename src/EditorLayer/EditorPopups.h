#pragma once

#include <functional>

namespace Vorna {

// The editor's modal popups. So far the unsaved-changes question: "Save", "Discard" or "Cancel"
// before the edited scene is replaced. The drawing comes with the editor's interface; the three
// buttons' behaviour is here. Main thread.
class EditorPopups
{
public:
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

	std::function<void()> m_OnSave;
	std::function<void()> m_OnDiscard;
	bool m_UnsavedChangesQueued = false;
};

} // namespace Vorna
