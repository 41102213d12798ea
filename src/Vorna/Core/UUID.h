#pragma once

#include <cstdint>
#include <functional>

#include <fmt/format.h>

namespace Vorna {

// 64-bit identifier of entities, assets, scenes and processes. A default-constructed UUID is a
// fresh random value; 0 is the empty identifier. Generation is safe from any thread.
class UUID
{
public:
	UUID();
	UUID(uint64_t value) : m_UUID(value) {}
	UUID(const UUID&) = default;
	UUID& operator=(const UUID&) = default;

	operator uint64_t() const { return m_UUID; }

private:
	uint64_t m_UUID;
};

// The 32-bit form.
class UUID32
{
public:
	UUID32();
	UUID32(uint32_t value) : m_UUID(value) {}
	UUID32(const UUID32&) = default;
	UUID32& operator=(const UUID32&) = default;

	operator uint32_t() const { return m_UUID; }

private:
	uint32_t m_UUID;
};

} // namespace Vorna

// Identifiers are random already, so the hash is the value itself.
template<>
struct std::hash<Vorna::UUID>
{
	size_t operator()(const Vorna::UUID& uuid) const noexcept { return size_t(uint64_t(uuid)); }
};

template<>
struct std::hash<Vorna::UUID32>
{
	size_t operator()(const Vorna::UUID32& uuid) const noexcept { return size_t(uint32_t(uuid)); }
};

template<>
struct fmt::formatter<Vorna::UUID> : fmt::formatter<uint64_t>
{
	template<typename FormatContext>
	auto format(const Vorna::UUID& uuid, FormatContext& context) const
	{
		return fmt::formatter<uint64_t>::format(uint64_t(uuid), context);
	}
};

template<>
struct fmt::formatter<Vorna::UUID32> : fmt::formatter<uint32_t>
{
	template<typename FormatContext>
	auto format(const Vorna::UUID32& uuid, FormatContext& context) const
	{
		return fmt::formatter<uint32_t>::format(uint32_t(uuid), context);
	}
};
