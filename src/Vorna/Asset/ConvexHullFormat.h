#pragma once

#include <cstdint>

namespace Vorna {

class ConvexHullAsset;
class StreamReader;
class StreamWriter;

// The bytes of a convex hull asset, the same in a ".vchull" file and in an asset pack:
// little-endian, unpadded. Header (43 bytes): magic "VHCH", version 1 (u16), source mesh (u64),
// method (u8), concavity threshold (f32), max hulls (i32), max vertices per hull (i32), voxel
// resolution (u32), hull padding (f32), min occupancy (f32), auto subdivisions (u32). Then the
// detail regions (u32 count, 40 bytes each), then the hulls (u32 count; each: vertex count u32,
// index count u32, 12 bytes per vertex, 4 per index). Any thread.
namespace ConvexHullFormat {

inline constexpr char Magic[4] = { 'V', 'H', 'C', 'H' };
inline constexpr uint16_t Version = 1;
inline constexpr uint64_t HeaderSize = 43;

enum class ReadResult
{
	Ok,
	WrongFormat, // not "VHCH" version 1
	Damaged      // cut short, or a count larger than the bytes left could hold
};

// Writes the asset at the stream's position; false when a write failed.
bool Write(StreamWriter& stream, const ConvexHullAsset& asset);

// Reads the asset at the stream's position; every count is checked against the bytes left before
// anything is allocated. Settings the format does not hold keep the asset's values. On failure
// the asset may be partly filled: callers read into a new asset and drop it.
ReadResult Read(StreamReader& stream, ConvexHullAsset& asset);

// Reads the header up to the source mesh; false when it is not "VHCH" version 1 or is cut short.
bool ReadSourceMesh(StreamReader& stream, uint64_t& sourceMesh);

} // namespace ConvexHullFormat

} // namespace Vorna
