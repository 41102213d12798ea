#include "Vorna/Data/SyntheticPictureSource.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Vorna::Data {

namespace {

constexpr uint32_t Bands = 4;
constexpr uint32_t Columns = 8;

std::array<uint8_t, Bands> BandBytes(const SyntheticPictureSource::Pattern& pattern)
{
	return { uint8_t(pattern.Step & 0xFF), uint8_t((pattern.Step >> 8) & 0xFF), pattern.CameraCode, pattern.SizeCode };
}

} // namespace

SyntheticPictureSource::Pattern SyntheticPictureSource::PatternFor(const PictureRequest& request)
{
	Pattern pattern;
	pattern.Step = uint32_t(request.Step & 0xFFFF);
	pattern.CameraCode = request.Camera ? uint8_t(uint64_t(request.Camera.GetUUID()) & 0xFF) : 0;
	pattern.SizeCode = uint8_t((request.Width + request.Height) & 0xFF);
	return pattern;
}

bool SyntheticPictureSource::Render(const PictureRequest& request, std::span<uint8_t> rgba)
{
	if (request.Width == 0 || request.Height == 0)
		return false;
	Draw(PatternFor(request), request.Width, request.Height, 4, rgba);
	return true;
}

void SyntheticPictureSource::Draw(const Pattern& pattern, uint32_t width, uint32_t height, uint32_t channels, std::span<uint8_t> pixels)
{
	const std::array<uint8_t, Bands> bytes = BandBytes(pattern);
	const uint64_t rowBytes = uint64_t(width) * channels;
	// Every row of a band is the same: draw the band's first row, copy it to the others.
	for (uint32_t y = 0; y < height; ++y)
	{
		const uint32_t band = std::min(y * Bands / height, Bands - 1);
		uint8_t* row = pixels.data() + y * rowBytes;
		if (y > 0 && band == std::min((y - 1) * Bands / height, Bands - 1))
		{
			std::memcpy(row, row - rowBytes, rowBytes);
			continue;
		}
		for (uint32_t x = 0; x < width; ++x)
		{
			const uint32_t column = std::min(x * Columns / width, Columns - 1);
			const uint8_t level = (bytes[band] >> (Columns - 1 - column)) & 1 ? 255 : 0;
			uint8_t* pixel = row + uint64_t(x) * channels;
			pixel[0] = level;
			pixel[1] = level;
			pixel[2] = level;
			if (channels == 4)
				pixel[3] = 255;
		}
	}
}

std::optional<SyntheticPictureSource::Pattern> SyntheticPictureSource::Read(std::span<const uint8_t> pixels, uint32_t width, uint32_t height, uint32_t channels)
{
	if (width < Columns * 2 || height < Bands * 2 || pixels.size() < uint64_t(width) * height * channels)
		return std::nullopt;
	std::array<uint8_t, Bands> bytes{};
	for (uint32_t band = 0; band < Bands; ++band)
	{
		const uint32_t y = (2 * band + 1) * height / (2 * Bands);
		for (uint32_t column = 0; column < Columns; ++column)
		{
			const uint32_t x = (2 * column + 1) * width / (2 * Columns);
			if (pixels[(uint64_t(y) * width + x) * channels] >= 128)
				bytes[band] |= uint8_t(1u << (Columns - 1 - column));
		}
	}
	return Pattern{ uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8), bytes[2], bytes[3] };
}

} // namespace Vorna::Data
