#include "Vorna/Editor/EditorStack.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"

namespace Vorna {

EditorStack EditorStack::s_Instance;

EditorStack::~EditorStack()
{
	while (!m_Operations.empty())
		m_Operations.pop_back();
}

void EditorStack::Push(std::unique_ptr<EditorOperation>&& operation)
{
	VN_CORE_VERIFY(operation, "A null operation cannot be recorded");
	DiscardRedoTail();
	++m_Cursor;
	m_Operations.push_back(std::move(operation));
}

void EditorStack::DiscardRedoTail()
{
	while (m_Operations.size() > m_Cursor)
		m_Operations.pop_back();
}

bool EditorStack::DropIfTargetGone(uint64_t index)
{
	if (!m_Operations[index]->IsTargetGone())
		return false;
	VN_CORE_WARN_TAG("Undo", "Dropped an undo step: {} no longer exists", m_Operations[index]->DescribeTarget());
	m_Operations.erase(m_Operations.begin() + static_cast<std::ptrdiff_t>(index));
	return true;
}

void EditorStack::Pop()
{
	// A step whose target is gone is dropped and the next one undone, so one undo always acts when
	// anything can.
	while (m_Cursor > 0)
	{
		--m_Cursor;
		if (DropIfTargetGone(m_Cursor))
			continue;
		m_Operations[m_Cursor]->Apply();
		return;
	}
}

void EditorStack::Advance()
{
	while (m_Cursor < m_Operations.size())
	{
		if (DropIfTargetGone(m_Cursor))
			continue;
		m_Operations[m_Cursor++]->Apply();
		return;
	}
}

void EditorStack::OnImGuiFrameBegin(uint32_t activeItemID)
{
	m_FrameActiveItemID = activeItemID;
	if (m_RecordedItemID != activeItemID)
		m_RecordedItemID = 0;
}

uint32_t EditorStack::ResolveChangedItem(uint32_t activeItemID, uint32_t previousActiveItemID) const
{
	if (activeItemID != 0)
		return activeItemID;
	if (previousActiveItemID != 0)
		return previousActiveItemID;
	return m_FrameActiveItemID;
}

bool EditorStack::ClaimInteraction(UUID interactionKey)
{
	if (m_ActiveInteractionID == interactionKey)
		return false;
	m_ActiveInteractionID = interactionKey;
	return true;
}

} // namespace Vorna
