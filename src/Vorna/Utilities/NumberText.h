#pragma once

// Numbers in the text files the engine writes (scenes, prefabs, the asset registry, the project
// file): written and read without the process locale and without base guessing, so a German
// locale never turns "1.5" into "1,5" and a hand-edited "0100" is one hundred, not sixty-four.
// Floats are written with enough digits to read back the same value (9 significant digits for
// f32, 17 for f64); readers accept any decimal form. Any thread.

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vorna::NumberText {

template<typename T>
concept FileInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

// The shortest "%.9g" text of an f32 that reads back as the same value; ".nan", ".inf", "-.inf".
std::string FormatFloat(float value);
// The same for f64 with 17 significant digits.
std::string FormatDouble(double value);
// The decimal text of an integer, without grouping.
template<FileInteger T>
std::string FormatInteger(T value);

// The value of a YAML number: a decimal or exponent form, ".nan", ".inf", "+.inf" or "-.inf"
// (also in their ".NaN"/".Inf"/".NAN"/".INF" spellings); empty for anything else or a value
// outside the type's range.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// The value of a decimal integer; leading zeros are still decimal. Signed types take an optional
// "+" or "-"; unsigned types take digits alone. Empty for other text (a sign on an unsigned
// type, hexadecimal and octal prefixes, letters, spaces) or a value outside the type's range.
template<FileInteger T>
std::optional<T> ParseInteger(std::string_view text);

namespace Detail {
std::string FormatSigned(int64_t value);
std::string FormatUnsigned(uint64_t value);
std::optional<int64_t> ParseSigned(std::string_view text);
std::optional<uint64_t> ParseUnsigned(std::string_view text);
} // namespace Detail

template<FileInteger T>
std::string FormatInteger(T value)
{
	if constexpr (std::is_signed_v<T>)
		return Detail::FormatSigned(int64_t(value));
	else
		return Detail::FormatUnsigned(uint64_t(value));
}

template<FileInteger T>
std::optional<T> ParseInteger(std::string_view text)
{
	if constexpr (std::is_signed_v<T>)
	{
		std::optional<int64_t> value = Detail::ParseSigned(text);
		if (!value || *value < int64_t(std::numeric_limits<T>::min()) || *value > int64_t(std::numeric_limits<T>::max()))
			return std::nullopt;
		return T(*value);
	}
	else
	{
		std::optional<uint64_t> value = Detail::ParseUnsigned(text);
		if (!value || *value > uint64_t(std::numeric_limits<T>::max()))
			return std::nullopt;
		return T(*value);
	}
}

} // namespace Vorna::NumberText
