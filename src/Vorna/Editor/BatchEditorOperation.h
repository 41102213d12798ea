#pragma once

#include "Vorna/Editor/EditorOperation.h"

#include <memory>
#include <vector>

namespace Vorna {

// Several records undone and redone as one entry. It is recorded after its edits were made, so its
// first Apply is an undo: list the children in the order they must be undone (the reverse of the
// order of the edits). Undo applies them first to last, redo last to first.
class BatchEditorOperation : public EditorOperation
{
public:
	// Takes the two operations in the given order; neither may be null.
	BatchEditorOperation(std::unique_ptr<EditorOperation> first, std::unique_ptr<EditorOperation> second);
	// Takes the operations in the given order; none may be null.
	explicit BatchEditorOperation(std::vector<std::unique_ptr<EditorOperation>> operations);

	void Apply() override;

private:
	std::vector<std::unique_ptr<EditorOperation>> m_Operations;
	bool m_Reversed = false; // the next Apply runs the children last to first
};

} // namespace Vorna
