#include "Vorna/Gizmos/GizmoLabels.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Vorna::Gizmos::Labels {

namespace {

constexpr float DegreesPerRadian = 57.29578f;

// `value` in fixed notation with `decimals` decimals; to_chars ignores the locale, unlike printf.
std::string Fixed(float value, int decimals)
{
	if (!std::isfinite(value))
		return value != value ? "nan" : (value > 0.0f ? "inf" : "-inf");
	char buffer[64];
	const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
	if (result.ec != std::errc())
		return "?";
	return std::string(buffer, result.ptr);
}

} // namespace

std::string Distance(float value)
{
	return Fixed(std::abs(value) < 1e-6f ? 0.0f : value, 3);
}

std::string Degrees(float radians)
{
	const float degrees = radians * DegreesPerRadian;
	return Fixed(std::abs(degrees) < 1e-4f ? 0.0f : degrees, 1) + "\u00b0";
}

std::string ScaleFactor(float factor)
{
	return Fixed(factor, 3) + "x";
}

} // namespace Vorna::Gizmos::Labels
