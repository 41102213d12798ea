#pragma once

#include "Vorna/Physics/Mujoco/MujocoScenePack.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Vorna {

class StreamReader;
class StreamWriter;

// A MuJoCo scene inside an asset pack: magic "MJVP", version 1 (u16), reserved 0 (u16, not
// checked), file count N (u32), root path (string: u64 length and bytes), data block size D (u64),
// then N records (relative path string, offset in the data block u64, size u64) and the D bytes of
// the data block, the files back to back in table order. Little-endian. Any thread.
namespace MujocoScenePackRegion {

inline constexpr char Magic[4] = { 'M', 'J', 'V', 'P' };
inline constexpr uint16_t Version = 1;

// Writes the region of `pack` at the stream's position, with `rootPath` (the asset's path in the
// asset folder, lexically normalised) as its root path. False when a write failed.
bool Write(StreamWriter& stream, const std::filesystem::path& rootPath, const MujocoScenePack& pack);

// Reads a region of at most `regionSize` bytes at the stream's position. The pack names its root
// file by the root path's file name, the name it has among the entries (relative to its own
// folder). Empty, with the reason on the editor's log, for a wrong magic or version, an empty
// data block, or a region that is cut short or whose counts, lengths and offsets do not fit
// inside it; nothing larger than the region is ever allocated.
std::optional<MujocoScenePack> Read(StreamReader& stream, uint64_t regionSize);

} // namespace MujocoScenePackRegion

} // namespace Vorna
