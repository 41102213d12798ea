#pragma once

#include <string>
#include <string_view>

// The text forms of the dataset's JSON files (meta/info.json, meta/stats.json), which are written
// as formatted text so their layout is fixed to the character.
namespace Vorna::Data {

// The text as a JSON string body: tab, line feed, carriage return, double quote and backslash get
// their two-character escapes, every other control byte becomes \u00XX; all else (UTF-8
// sequences included) is copied unchanged.
std::string EscapeJson(std::string_view text);

// A number in six-significant-digit general notation: 30.0 gives "30", 29.97 "29.97", 0.00001
// "1e-05", 1234567 "1.23457e+06"; NaN and infinities, which JSON lacks, give "null". Independent
// of the process locale.
std::string FormatJsonNumber(double value);

} // namespace Vorna::Data
