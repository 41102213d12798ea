#pragma once

#include <cstdint>
#include <span>

namespace Vorna {

// The start-up splash's 960 x 480 picture as a PNG file, compiled into the program (drawn by our
// own tools/make_splash_picture.py at build time).
std::span<const uint8_t> GetSplashPicturePng();

} // namespace Vorna
