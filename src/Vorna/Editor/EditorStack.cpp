#include "Vorna/Editor/EditorStack.h"

#include "Vorna/Core/Assert.h"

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

void EditorStack::Pop()
{
	if (m_Cursor == 0)
		return;
	--m_Cursor;
	m_Operations[m_Cursor]->Apply();
}

void EditorStack::Advance()
{
	if (m_Cursor == m_Operations.size())
		return;
	const uint64_t index = m_Cursor++;
	m_Operations[index]->Apply();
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
