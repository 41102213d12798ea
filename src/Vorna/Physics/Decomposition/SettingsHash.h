#pragma once

#include <cstdint>

namespace Vorna::Decomposition {

struct FlatMeshData;
struct Settings;

// FNV-1a over whole 64-bit words rather than bytes: cache keys are stored in file names and files,
// so the steps and their order are fixed for good. A 32-bit value enters zero-extended unless a
// step says otherwise; a float enters as its bit pattern, so 0.0 and -0.0 hash apart.
inline constexpr uint64_t k_HashBasis = 0xCBF29CE484222325ull;
inline constexpr uint64_t k_HashPrime = 0x100000001B3ull;

constexpr uint64_t HashStep(uint64_t hash, uint64_t value)
{
	return (hash ^ value) * k_HashPrime;
}

// The settings hash that keys the decomposition cache: only the selected backend's parameters take
// part, and none of the switches that do not change the hulls. Any thread.
uint64_t HashSettings(const Settings& settings);

// The hash of a flattened mesh's vertex and triangle lists. Any thread.
uint64_t HashMeshData(const FlatMeshData& mesh);

// The cache key of mesh data hashed to `meshHash` baked with settings hashed to `settingsHash`.
constexpr uint64_t MakeCacheKey(uint64_t settingsHash, uint64_t meshHash)
{
	return HashStep(settingsHash, meshHash);
}

// True when two settings would bake the same hulls: the fields that take part in the hash, with
// padding, occupancy and the backend's float parameters compared within 0.0001 and detail regions
// compared exactly. Merges duplicate bake requests. Any thread.
bool AreSettingsIdentical(const Settings& a, const Settings& b);

} // namespace Vorna::Decomposition
