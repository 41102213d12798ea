#pragma once

#include "Vorna/Editor/EditorOperation.h"
#include "Vorna/Editor/UndoTarget.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Vorna {

struct FieldStorage;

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

// The edit of a script field's value. The record keeps the value bytes only, never the binding: a
// storage edited during play and undone after it must not get the dead script object back. Apply
// exchanges the kept bytes with the field's current value, writing them to the buffer and, when the
// field is bound now, to the live object.
template<>
class CopyPropertyState<FieldStorage> : public EditorOperation
{
public:
	// `valueBefore`: the field's value in the buffer layout, read before the edit (CurrentBytes).
	CopyPropertyState(FieldStorage* target, std::vector<std::byte> valueBefore);

	void Apply() override;
	bool IsTargetGone() const override { return m_Location.Resolve() == nullptr; }
	std::string DescribeTarget() const override { return m_Location.Describe(); }

	// The value bytes that are not live (buffer layout).
	const std::vector<std::byte>& GetStoredValue() const { return m_Value; }

private:
	UndoTargetLocation m_Location;
	std::vector<std::byte> m_Value;
};

} // namespace Vorna
