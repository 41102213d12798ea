#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Editor/CopyPropertyState.h"
#include "Vorna/Editor/EditorOperation.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vorna {

class Entity;
enum class ComponentStateMode : uint32_t;

// The editor's one undo stack: the recorded operations, oldest first, and a cursor that counts how
// many of them are done; the rest form the redo tail. Undo (Pop) and redo (Advance) each move one
// operation across the cursor and apply it. The stack is never trimmed nor emptied while the
// program runs, so records outlive the scenes they were made in; such records change nothing when
// applied (see EditorOperation).
//
// An edit spread over many frames (dragging a value, dragging a gizmo) must give one entry. The
// stack keeps three small fields for that: the ImGui layer refreshes the item fields at the start
// of every ImGui frame (OnImGuiFrameBegin), property rows record through PushPropertyChange, and
// callers without an ImGui item (the gizmo) claim a fixed key of theirs with ClaimInteraction.
//
// Main thread only; nothing is locked.
class EditorStack
{
public:
	// The program's stack. Tests and benchmarks may make stacks of their own.
	static EditorStack& Get() { return s_Instance; }

	EditorStack() = default;
	// Destroys the operations, the newest first.
	~EditorStack();

	EditorStack(const EditorStack&) = delete;
	EditorStack& operator=(const EditorStack&) = delete;

	// Records an operation whose edit has already been made; it is not applied. Discards the redo
	// tail first (destroying it newest first). A null operation is a broken invariant.
	void Push(std::unique_ptr<EditorOperation>&& operation);

	// Makes a T from the arguments and pushes it; returns the recorded operation.
	template<typename T, typename... Args>
	T& Emplace(Args&&... args)
	{
		static_assert(std::is_base_of_v<EditorOperation, T>);
		auto operation = std::make_unique<T>(std::forward<Args>(args)...);
		T& recorded = *operation;
		Push(std::move(operation));
		return recorded;
	}

	// Records the value the entity's component T had before an edit the caller already made.
	template<typename T>
	void PushComponent(Entity& entity, T& valueBefore);
	// Records that the caller has just added the component T to the entity.
	template<typename T>
	void PushComponent(Entity& entity);
	// Records with an explicit mode. To record a removal, push a copy of the component with mode
	// Removed, then remove the component.
	template<typename T>
	void PushComponent(Entity& entity, T& value, ComponentStateMode mode);
	// (The three PushComponent forms are defined in ComponentState.h.)

	// Undo: nothing at the bottom of the stack. Operations whose target is gone are dropped on the
	// way (one log line each) and the next one down is undone.
	void Pop();
	// Redo: nothing when no operation is undone; drops operations whose target is gone likewise.
	void Advance();

	bool CanUndo() const { return m_Cursor > 0; }
	bool CanRedo() const { return m_Cursor < m_Operations.size(); }
	// How many operations, from the oldest, are done.
	uint64_t GetCursor() const { return m_Cursor; }
	uint64_t GetOperationCount() const { return m_Operations.size(); }

	// --- One entry per continuous edit ---------------------------------------------------------

	// Called by the ImGui layer before each ImGui frame begins, with ImGui's active item id: an item
	// that is no longer active may record again on its next activation.
	void OnImGuiFrameBegin(uint32_t activeItemID);

	// A property row whose value changed this frame records the value from before the change, once
	// per activation of its ImGui item. The item is ImGui's active id, else the id active in the
	// previous frame, else the id active when this frame began; with none of them nothing is
	// recorded. Returns whether an entry was pushed. `target` must outlive the entry.
	template<typename T>
	bool PushPropertyChange(uint32_t activeItemID, uint32_t previousActiveItemID, T& target, const T& valueBefore);

	// For an interaction without an ImGui item, under a fixed key of the caller's: true (and the
	// key is remembered) when the caller should push its entry now, false while the entry of the
	// same interaction is already on the stack.
	bool ClaimInteraction(UUID interactionKey);
	// The caller's interaction ended; its next one records a new entry.
	void EndInteraction() { m_ActiveInteractionID = 0; }

	UUID GetActiveInteractionID() const { return m_ActiveInteractionID; }
	uint32_t GetRecordedItemID() const { return m_RecordedItemID; }
	uint32_t GetFrameActiveItemID() const { return m_FrameActiveItemID; }

private:
	// The item a property change belongs to (see PushPropertyChange), or 0.
	uint32_t ResolveChangedItem(uint32_t activeItemID, uint32_t previousActiveItemID) const;
	// Pops and destroys the operations at and above the cursor, the newest first.
	void DiscardRedoTail();
	// Removes the operation at `index`, with one log line, when its target is gone; true if removed.
	bool DropIfTargetGone(uint64_t index);

	static EditorStack s_Instance;

	UUID m_ActiveInteractionID = 0;  // key of the interaction whose entry is on the stack; 0 = none
	uint32_t m_RecordedItemID = 0;   // ImGui item already recorded in its current activation; 0 = none
	uint32_t m_FrameActiveItemID = 0; // ImGui's active item when the current ImGui frame began
	std::vector<std::unique_ptr<EditorOperation>> m_Operations; // oldest first
	uint64_t m_Cursor = 0; // operations [0, m_Cursor) are done; never above m_Operations.size()
};

template<typename T>
bool EditorStack::PushPropertyChange(uint32_t activeItemID, uint32_t previousActiveItemID, T& target, const T& valueBefore)
{
	const uint32_t item = ResolveChangedItem(activeItemID, previousActiveItemID);
	if (item == 0 || item == m_RecordedItemID)
		return false;
	Emplace<CopyPropertyState<T>>(&target, valueBefore);
	m_RecordedItemID = item;
	return true;
}

} // namespace Vorna
