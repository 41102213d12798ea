#pragma once

#include <cstdint>

namespace Vorna::ECS {

// Registry handle of an entity. Bits 0-19 are the index into the registry's entity list and bits
// 20-31 the version, which rises each time the index is freed, so a handle kept across a
// destruction never matches the entity that later reuses its index.
enum class EntityHandle : uint32_t {};

namespace EntityTraits {

inline constexpr uint32_t IndexMask = 0xFFFFF;
inline constexpr uint32_t VersionMask = 0xFFF;
inline constexpr uint32_t VersionShift = 20;

constexpr uint32_t ToIntegral(EntityHandle handle) { return static_cast<uint32_t>(handle); }
constexpr uint32_t ToIndex(EntityHandle handle) { return ToIntegral(handle) & IndexMask; }
constexpr uint32_t ToVersion(EntityHandle handle) { return ToIntegral(handle) >> VersionShift; }

constexpr EntityHandle Combine(uint32_t index, uint32_t version)
{
	return EntityHandle{ (index & IndexMask) | ((version & VersionMask) << VersionShift) };
}

} // namespace EntityTraits

// The null handle (index 0xFFFFF, version 0). Every handle with that index counts as null.
inline constexpr EntityHandle Null = EntityHandle{ EntityTraits::IndexMask };

constexpr bool IsNull(EntityHandle handle) { return EntityTraits::ToIndex(handle) == EntityTraits::IndexMask; }

} // namespace Vorna::ECS
