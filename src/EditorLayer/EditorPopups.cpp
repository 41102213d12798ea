#include "EditorLayer/EditorPopups.h"

#include <utility>

namespace Vorna {

void EditorPopups::SetUnsavedChangesActions(std::function<void()> onSave, std::function<void()> onDiscard)
{
	m_OnSave = std::move(onSave);
	m_OnDiscard = std::move(onDiscard);
}

void EditorPopups::ChooseSave()
{
	if (m_UnsavedChangesQueued)
		Close(std::exchange(m_OnSave, {}));
}

void EditorPopups::ChooseDiscard()
{
	if (m_UnsavedChangesQueued)
		Close(std::exchange(m_OnDiscard, {}));
}

void EditorPopups::ChooseCancel()
{
	Close({});
}

void EditorPopups::Close(std::function<void()> action)
{
	m_UnsavedChangesQueued = false;
	m_OnSave = {};
	m_OnDiscard = {};
	if (action)
		action();
}

} // namespace Vorna
