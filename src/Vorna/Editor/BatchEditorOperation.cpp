#include "Vorna/Editor/BatchEditorOperation.h"

#include "Vorna/Core/Assert.h"

#include <algorithm>

namespace Vorna {

namespace {

std::vector<std::unique_ptr<EditorOperation>> ListOf(std::unique_ptr<EditorOperation> first, std::unique_ptr<EditorOperation> second)
{
	std::vector<std::unique_ptr<EditorOperation>> operations;
	operations.push_back(std::move(first));
	operations.push_back(std::move(second));
	return operations;
}

} // namespace

BatchEditorOperation::BatchEditorOperation(std::unique_ptr<EditorOperation> first, std::unique_ptr<EditorOperation> second)
	: BatchEditorOperation(ListOf(std::move(first), std::move(second)))
{
}

BatchEditorOperation::BatchEditorOperation(std::vector<std::unique_ptr<EditorOperation>> operations)
	: m_Operations(std::move(operations))
{
	VN_CORE_VERIFY(std::ranges::all_of(m_Operations, [](const auto& operation) { return operation != nullptr; }), "A batch cannot hold a null operation");
}

void BatchEditorOperation::Apply()
{
	if (m_Reversed)
	{
		for (auto it = m_Operations.rbegin(); it != m_Operations.rend(); ++it)
			(*it)->Apply();
	}
	else
	{
		for (const auto& operation : m_Operations)
			operation->Apply();
	}
	m_Reversed = !m_Reversed;
}

} // namespace Vorna
