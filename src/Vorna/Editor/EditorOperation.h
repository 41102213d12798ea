#pragma once

#include <string>

namespace Vorna {

// One undoable edit, recorded on the undo stack after the edit was made. `Apply` toggles the edit
// between done and undone: the same call serves undo and redo, so applying twice leaves the scene
// as it was. Operations name scenes and entities by UUID, never by pointer, because they outlive
// the entities (and scenes) they were made for. Main thread.
class EditorOperation
{
public:
	virtual ~EditorOperation() = default;

	// Undoes the edit when it is done, redoes it when it is undone. Never fails: a record whose
	// scene or entity is gone changes nothing and logs a warning.
	virtual void Apply() = 0;

	// True when the value the record edits no longer exists (its entity, component or owner is
	// gone); the stack then drops the record instead of applying it.
	virtual bool IsTargetGone() const { return false; }
	// What the record edits, for the line the stack logs when it drops the record.
	virtual std::string DescribeTarget() const { return {}; }
};

} // namespace Vorna
