#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Decomposition/BakeResult.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorna::Decomposition {

struct Settings;

// The decomposition cache file ".mjcch": little-endian and unpadded. Magic "HCJM" and version 10
// (u32 each), the cache key (u64), the stored settings (backend u8, threshold f32, max hulls i32,
// max vertices per hull i32, voxel resolution u32, padding f32, min occupancy f32, subdivisions
// u32, V-HACD vertex limit u32, volume error f32, recursion depth u32), the detail regions (u32
// count, 40 bytes each), then the hulls (u32 count; each a u32 vertex count, the vertices as 3 x
// f32, a u32 index count and the u32 indices).
inline constexpr uint32_t k_CacheMagic = 0x4D4A4348;
inline constexpr uint32_t k_CacheVersion = 10;

// "<mesh handle>-<key as 16 hex digits>.mjcch", the name other tools rebuild to find a bake's file.
std::string CacheFileName(UUID mesh, uint64_t key);

// Writes a cache file through a temporary sibling renamed over `path`, so a reader never sees a
// half-written file and two writers leave one whole file. False (logged) when it could not be
// written; a failed write leaves any earlier file as it was. Any thread.
bool WriteCacheFile(const std::filesystem::path& path, uint64_t key, const Settings& settings, const std::vector<ConvexHull>& hulls);

// Reads the cache file at `path` into `out` when it holds at least one hull baked with settings
// that match `wanted` (backend parameters of the stored backend; floats within 0.0001). A missing,
// foreign, other-version, mismatched, truncated or damaged file is a miss (false, no message);
// every count is checked against the bytes left before anything is allocated. On a hit `out`'s
// hulls, key and FromCache are set; its Seconds is left alone. Any thread.
bool TryLoadCache(const std::filesystem::path& path, const Settings& wanted, BakeResult& out);

} // namespace Vorna::Decomposition
