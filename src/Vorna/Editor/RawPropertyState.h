#pragma once

#include "Vorna/Editor/EditorOperation.h"

#include <cstddef>

namespace Vorna {

// The edit of a plain block of bytes: applying exchanges the `size` bytes at `target` with those at
// `data`. It owns neither block; both must outlive the record and must not overlap. Only for
// trivially copyable values (use CopyPropertyState for anything that owns memory).
class RawPropertyState : public EditorOperation
{
public:
	RawPropertyState(void* target, void* data, size_t size) : m_Target(target), m_Data(data), m_Size(size) {}

	void Apply() override;

private:
	void* m_Target;
	void* m_Data;
	size_t m_Size;
};

} // namespace Vorna
