#pragma once

#include "Vorna/Data/PictureSource.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Vorna::Data {

// A picture source that draws no scene: its pictures encode the camera, the step and the size in a
// pattern that survives lossy video coding, so a test can read them back from a decoded video.
// The picture is a grid of 4 bands by 8 columns of black or white blocks, most significant bit on
// the left: band 0 holds the step's low byte, band 1 its next byte, band 2 the camera's code (the
// low byte of its UUID) and band 3 the size code ((width + height) mod 256).
class SyntheticPictureSource : public PictureSource
{
public:
	struct Pattern
	{
		uint32_t Step = 0;       // low 16 bits of the step
		uint8_t CameraCode = 0;  // low byte of the camera entity's UUID
		uint8_t SizeCode = 0;    // (width + height) mod 256

		bool operator==(const Pattern&) const = default;
	};

	// Fills the picture; false only for a zero size.
	bool Render(const PictureRequest& request, std::span<uint8_t> rgba) override;

	// The pattern a request is drawn with.
	static Pattern PatternFor(const PictureRequest& request);
	// Draws a pattern into `pixels`, `channels` bytes a pixel (3 or 4; alpha 255).
	static void Draw(const Pattern& pattern, uint32_t width, uint32_t height, uint32_t channels, std::span<uint8_t> pixels);
	// Reads the pattern back from a picture (after lossy coding too) by sampling each block's middle;
	// none when the picture is too small for blocks of at least 2 x 2 pixels.
	static std::optional<Pattern> Read(std::span<const uint8_t> pixels, uint32_t width, uint32_t height, uint32_t channels);
};

} // namespace Vorna::Data
