#pragma once

#include "Vorna/Editor/EditorOperation.h"

#include <utility>

namespace Vorna {

// The edit of one variable of type T: the variable's address and its other value (the value from
// before the edit while the edit is done). Applying exchanges the two with T's own copy, so
// strings, vectors and other owning types are safe. The variable must outlive the record.
template<typename T>
class CopyPropertyState : public EditorOperation
{
public:
	CopyPropertyState(T* target, const T& valueBefore) : m_Target(target), m_Value(valueBefore) {}

	void Apply() override
	{
		T live = *m_Target;
		*m_Target = m_Value;
		m_Value = std::move(live);
	}

private:
	T* m_Target;
	T m_Value;
};

} // namespace Vorna
