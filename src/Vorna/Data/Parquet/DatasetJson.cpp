#include "Vorna/Data/Parquet/DatasetJson.h"

#include <fmt/format.h>

#include <cmath>

namespace Vorna::Data {

std::string EscapeJson(std::string_view text)
{
	std::string escaped;
	escaped.reserve(text.size());
	for (const char c : text)
	{
		switch (c)
		{
			case '\t': escaped += "\\t"; break;
			case '\n': escaped += "\\n"; break;
			case '\r': escaped += "\\r"; break;
			case '"': escaped += "\\\""; break;
			case '\\': escaped += "\\\\"; break;
			default:
				// A raw control byte would make the file invalid JSON.
				if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
					escaped += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
				else
					escaped += c;
				break;
		}
	}
	return escaped;
}

std::string FormatJsonNumber(double value)
{
	// JSON has no NaN or infinity; a recorded NaN must not make the whole file unreadable.
	if (!std::isfinite(value))
		return "null";
	return fmt::format("{:g}", value);
}

} // namespace Vorna::Data
