#pragma once

#include "Vorna/Editor/EditorOperation.h"
#include "Vorna/Editor/UndoTarget.h"

#include <utility>

namespace Vorna {

// The edit of one variable of type T: where the variable lives and its other value (the value from
// before the edit while the edit is done). Applying exchanges the two with T's own copy, so
// strings, vectors and other owning types are safe. The variable is found again on every Apply
// through the undo-target scope open when the record was made (see UndoTargetLocation); a record
// whose variable is gone reports it and changes nothing.
template<typename T>
class CopyPropertyState : public EditorOperation
{
public:
	CopyPropertyState(T* target, const T& valueBefore)
		: m_Location(UndoTargetLocation::Capture(target, sizeof(T))), m_Value(valueBefore)
	{
	}

	void Apply() override
	{
		T* target = static_cast<T*>(m_Location.Resolve());
		if (!target)
			return;
		T live = *target;
		*target = m_Value;
		m_Value = std::move(live);
	}

	bool IsTargetGone() const override { return m_Location.Resolve() == nullptr; }
	std::string DescribeTarget() const override { return m_Location.Describe(); }

	// The value that is not live: before the first Apply, the value the edit replaced.
	const T& GetStoredValue() const { return m_Value; }

private:
	UndoTargetLocation m_Location;
	T m_Value;
};

} // namespace Vorna
