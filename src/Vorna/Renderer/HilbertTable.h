#pragma once

#include <array>
#include <cstdint>

namespace Vorna::Utils {

constexpr uint32_t HilbertTableSide = 64;

// The index of every texel of a 64 x 64 grid along a Hilbert curve that covers it, stored row after
// row (texel (x, y) at y * 64 + x): a permutation of 0 to 4095 in which consecutive indices are
// neighbouring texels. Effects take it as a well-spread ordering of screen tiles.
std::array<uint16_t, HilbertTableSide * HilbertTableSide> MakeHilbertTable();

} // namespace Vorna::Utils
