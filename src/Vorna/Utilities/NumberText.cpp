#include "Vorna/Utilities/NumberText.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace Vorna::NumberText {

namespace {

template<typename T>
std::string FormatFloatingPoint(T value, int significantDigits)
{
	if (std::isnan(value))
		return ".nan";
	if (std::isinf(value))
		return value < 0 ? "-.inf" : ".inf";
	// fmt never consults the locale unless asked to.
	return fmt::format("{:.{}g}", value, significantDigits);
}

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> spellings)
{
	for (std::string_view spelling : spellings)
	{
		if (text == spelling)
			return true;
	}
	return false;
}

// The whole text as one number: a sign where the type has one, then a digit (or, for fractions,
// a point). from_chars alone takes no "+", and takes "-" for unsigned types as a wrapped value.
template<typename T, typename... Format>
std::optional<T> ParseWholeNumber(std::string_view text, Format... format)
{
	const bool hasPlus = std::is_signed_v<T> && !text.empty() && text.front() == '+';
	if (hasPlus)
		text.remove_prefix(1);
	const size_t first = (std::is_signed_v<T> && !hasPlus && !text.empty() && text.front() == '-') ? 1 : 0;
	const bool startsNumber = text.size() > first &&
		(std::isdigit(static_cast<unsigned char>(text[first])) || (std::is_floating_point_v<T> && text[first] == '.'));
	if (!startsNumber)
		return std::nullopt;

	T value{};
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, format...);
	if (error != std::errc() || end != text.data() + text.size())
		return std::nullopt;
	return value;
}

template<typename T>
std::optional<T> ParseFloatingPoint(std::string_view text)
{
	if (IsOneOf(text, { ".nan", ".NaN", ".NAN" }))
		return std::numeric_limits<T>::quiet_NaN();
	if (IsOneOf(text, { ".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF" }))
		return std::numeric_limits<T>::infinity();
	if (IsOneOf(text, { "-.inf", "-.Inf", "-.INF" }))
		return -std::numeric_limits<T>::infinity();

	// from_chars alone would also take "inf" and "nan", which are strings in YAML.
	return ParseWholeNumber<T>(text, std::chars_format::general);
}

} // namespace

std::string FormatFloat(float value)
{
	return FormatFloatingPoint(value, 9);
}

std::string FormatDouble(double value)
{
	return FormatFloatingPoint(value, 17);
}

std::optional<float> ParseFloat(std::string_view text)
{
	return ParseFloatingPoint<float>(text);
}

std::optional<double> ParseDouble(std::string_view text)
{
	return ParseFloatingPoint<double>(text);
}

namespace Detail {

std::string FormatSigned(int64_t value)
{
	return fmt::format("{}", value);
}

std::string FormatUnsigned(uint64_t value)
{
	return fmt::format("{}", value);
}

std::optional<int64_t> ParseSigned(std::string_view text)
{
	return ParseWholeNumber<int64_t>(text, 10);
}

std::optional<uint64_t> ParseUnsigned(std::string_view text)
{
	return ParseWholeNumber<uint64_t>(text, 10);
}

} // namespace Detail

} // namespace Vorna::NumberText
