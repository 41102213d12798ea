#include "Vorna/Renderer/ImageFormat.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Vorna::Utils {

RHI::Format ImageFormatToRHIFormat(ImageFormat format)
{
	using F = RHI::Format;
	static constexpr std::array<F, 18> Table = { F::R8_UNORM, F::R8_UINT, F::R16_UINT, F::R32_UINT, F::R32_FLOAT, F::RG8_UNORM, F::RG16_FLOAT,
		F::RG32_FLOAT, F::UNKNOWN, F::RGBA8_UNORM, F::RGBA16_FLOAT, F::RGBA32_FLOAT, F::R11G11B10_FLOAT, F::UNKNOWN, F::SRGBA8_UNORM, F::D32S8, F::D32,
		F::D24S8 };
	const uint32_t value = uint32_t(format);
	return value >= 1 && value <= Table.size() ? Table[value - 1] : F::UNKNOWN;
}

uint32_t GetImageFormatBPP(ImageFormat format)
{
	static constexpr std::array<uint32_t, 15> Table = { 1, 1, 2, 4, 4, 2, 4, 8, 3, 4, 8, 16, 4, 3, 4 };
	const uint32_t value = uint32_t(format);
	return value >= 1 && value <= Table.size() ? Table[value - 1] : 0;
}

uint32_t GetImageFormatCopyBPP(ImageFormat format)
{
	if (IsDepthFormat(format))
		return 4;
	return ImageFormatToRHIFormat(format) == RHI::Format::UNKNOWN ? 0 : GetImageFormatBPP(format);
}

bool IsDepthFormat(ImageFormat format)
{
	return format == ImageFormat::DEPTH32FSTENCIL8UINT || format == ImageFormat::DEPTH32F || format == ImageFormat::DEPTH24STENCIL8;
}

bool IsIntegerFormat(ImageFormat format)
{
	return format == ImageFormat::RED8UI || format == ImageFormat::RED16UI || format == ImageFormat::RED32UI || format == ImageFormat::DEPTH32FSTENCIL8UINT;
}

bool IsSRGBFormat(ImageFormat format)
{
	return format == ImageFormat::SRGB || format == ImageFormat::SRGBA;
}

uint32_t CalculateMipCount(uint32_t width, uint32_t height)
{
	const uint32_t smaller = std::min(width, height);
	return smaller == 0 ? 0 : uint32_t(std::bit_width(smaller));
}

} // namespace Vorna::Utils
