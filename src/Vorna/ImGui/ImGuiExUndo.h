#pragma once

#include "Vorna/Editor/CopyPropertyState.h"
#include "Vorna/Editor/EditorStack.h"

#include <cstdint>

// How property rows hand their edits to the editor's undo stack. Main thread, inside an ImGui frame.
namespace Vorna::ImGuiEx {

// ImGui's active item now and in the previous frame (0 for none).
uint32_t GetActiveItemID();
uint32_t GetPreviousFrameActiveItemID();

// The frame-start step: the ImGui layer calls it just before each new ImGui frame, so that an item
// released in the last frame records again on its next activation.
void BeginUndoFrame();

// A row's change that belongs to an item activation (drags, text fields): one record per activation.
template<typename T>
void RecordActivationEdit(T& value, const T& valueBefore)
{
	EditorStack::Get().PushPropertyChange(GetActiveItemID(), GetPreviousFrameActiveItemID(), value, valueBefore);
}

// A discrete change (a click on a checkbox, a dropdown entry or a radio button): one record each.
template<typename T>
void RecordDiscreteEdit(T& value, const T& valueBefore)
{
	EditorStack::Get().Emplace<CopyPropertyState<T>>(&value, valueBefore);
}

} // namespace Vorna::ImGuiEx
