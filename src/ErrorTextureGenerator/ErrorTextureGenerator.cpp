// Writes the renderer's error texture: a magenta and black checkerboard that stands in for any
// texture that cannot be loaded, loud enough to be noticed in a scene.
//
//   ErrorTextureGenerator <output.png>

#include "BuildImages/GeneratedPng.h"

#include <cstdint>

namespace {

constexpr int Size = 256;       // pixels per side
constexpr int SquareSize = 32;  // pixels per side of one square

} // namespace

int main(int argc, char** argv)
{
	return BuildImages::WriteGeneratedPng(argc, argv, "ErrorTextureGenerator", Size, [](int x, int y, uint8_t* pixel) {
		const bool magenta = ((x / SquareSize) + (y / SquareSize)) % 2 == 0;
		pixel[0] = magenta ? 255 : 0;
		pixel[1] = 0;
		pixel[2] = magenta ? 255 : 0;
		pixel[3] = 255;
	});
}
