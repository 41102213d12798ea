#pragma once

// The shared body of the build-time image generators: takes the output path as the one argument,
// fills a square RGBA8 image pixel by pixel and writes it as PNG beside the target, renamed over
// it so that a reader never sees half a file. Returns the program's exit status.

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace BuildImages {

// `pixel(x, y, rgba)` writes the four bytes of the pixel at column x, row y.
template<typename PixelFunction>
int WriteGeneratedPng(int argc, char** argv, const char* program, int size, PixelFunction pixel)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: %s <output.png>\n", program);
		return 2;
	}
	const std::filesystem::path output = argv[1];
	std::error_code error;
	std::filesystem::create_directories(output.parent_path(), error);

	std::vector<uint8_t> pixels(size_t(size) * size * 4);
	for (int y = 0; y < size; ++y)
		for (int x = 0; x < size; ++x)
			pixel(x, y, &pixels[(size_t(y) * size + x) * 4]);

	const std::filesystem::path temporary = output.string() + ".tmp";
	if (!stbi_write_png(temporary.c_str(), size, size, 4, pixels.data(), size * 4))
	{
		std::fprintf(stderr, "%s: cannot write %s\n", program, temporary.c_str());
		return 1;
	}
	std::filesystem::rename(temporary, output, error);
	if (error)
	{
		std::fprintf(stderr, "%s: cannot move %s into place: %s\n", program, temporary.c_str(), error.message().c_str());
		return 1;
	}
	return 0;
}

} // namespace BuildImages
