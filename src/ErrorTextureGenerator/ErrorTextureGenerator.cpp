// Writes the renderer's error texture: a magenta and black checkerboard that stands in for any
// texture that cannot be loaded, loud enough to be noticed in a scene.
//
//   ErrorTextureGenerator <output.png>

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int Size = 256;       // pixels per side
constexpr int SquareSize = 32;  // pixels per side of one square

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: ErrorTextureGenerator <output.png>\n");
		return 2;
	}
	const std::filesystem::path output = argv[1];
	std::error_code error;
	std::filesystem::create_directories(output.parent_path(), error);

	std::vector<uint8_t> pixels(size_t(Size) * Size * 4);
	for (int y = 0; y < Size; ++y)
	{
		for (int x = 0; x < Size; ++x)
		{
			const bool magenta = ((x / SquareSize) + (y / SquareSize)) % 2 == 0;
			uint8_t* pixel = &pixels[(size_t(y) * Size + x) * 4];
			pixel[0] = magenta ? 255 : 0;
			pixel[1] = 0;
			pixel[2] = magenta ? 255 : 0;
			pixel[3] = 255;
		}
	}
	// Written beside the target and renamed over it, so a reader never sees half a file.
	const std::filesystem::path temporary = output.string() + ".tmp";
	if (!stbi_write_png(temporary.c_str(), Size, Size, 4, pixels.data(), Size * 4))
	{
		std::fprintf(stderr, "ErrorTextureGenerator: cannot write %s\n", temporary.c_str());
		return 1;
	}
	std::filesystem::rename(temporary, output, error);
	if (error)
	{
		std::fprintf(stderr, "ErrorTextureGenerator: cannot replace %s: %s\n", output.c_str(), error.message().c_str());
		return 1;
	}
	return 0;
}
