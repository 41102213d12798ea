#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace Vorna {

// The names of an enumeration's values, for files and messages that write enumerations by name.
// One constant table per enumeration; lookups are exact (case-sensitive, no trimming). Any thread.
template<typename E, size_t N>
class EnumNameTable
{
public:
	using Entry = std::pair<E, std::string_view>;

	constexpr explicit EnumNameTable(const std::array<Entry, N>& entries) : m_Entries(entries) {}

	// The name of a value; empty when the value has no name.
	constexpr std::optional<std::string_view> NameOf(E value) const
	{
		for (const Entry& entry : m_Entries)
		{
			if (entry.first == value)
				return entry.second;
		}
		return std::nullopt;
	}

	// The value with exactly this name; empty when no value has it.
	constexpr std::optional<E> ValueOf(std::string_view name) const
	{
		for (const Entry& entry : m_Entries)
		{
			if (entry.second == name)
				return entry.first;
		}
		return std::nullopt;
	}

private:
	std::array<Entry, N> m_Entries;
};

} // namespace Vorna
