#pragma once

#include <cstdint>
#include <vector>

namespace Vorna {

// A fixed-capacity queue that drops its oldest element when a new one arrives while it is full,
// in constant time and without allocating after construction. A capacity of 0 keeps nothing.
// Not synchronised: the owner guards it.
template<typename T>
class RingBuffer
{
public:
	// Allocates `capacity` default-made elements up front.
	explicit RingBuffer(uint64_t capacity = 0) : m_Storage(capacity), m_Capacity(capacity) {}

	// Appends `value`, overwriting the oldest element when full.
	void PushBack(const T& value)
	{
		if (m_Capacity == 0)
			return;
		if (m_Count < m_Capacity)
		{
			m_Storage[(m_Head + m_Count) % m_Capacity] = value;
			++m_Count;
			return;
		}
		m_Storage[m_Head] = value;
		m_Head = (m_Head + 1) % m_Capacity;
	}

	// Forgets every element; the storage keeps its old values until they are overwritten.
	void Clear()
	{
		m_Head = 0;
		m_Count = 0;
	}

	// The i-th oldest element, 0 <= i < GetCount().
	const T& operator[](uint64_t i) const { return m_Storage[(m_Head + i) % m_Capacity]; }

	uint64_t GetCapacity() const { return m_Capacity; }
	uint64_t GetCount() const { return m_Count; }
	// Storage index of the oldest element.
	uint64_t GetHead() const { return m_Head; }

private:
	std::vector<T> m_Storage;
	uint64_t m_Capacity = 0;
	uint64_t m_Head = 0;
	uint64_t m_Count = 0;
};

} // namespace Vorna
