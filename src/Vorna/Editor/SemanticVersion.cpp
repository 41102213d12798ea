#include "Vorna/Editor/SemanticVersion.h"

#include <string_view>
#include <tuple>

namespace Vorna {

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const
{
	if (const auto numbers = std::tie(Major, Minor, Patch, Build) <=> std::tie(other.Major, other.Minor, other.Patch, other.Build); numbers != 0)
		return numbers;
	if (Suffix.empty() != other.Suffix.empty())
		return Suffix.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
	// char_traits<char> compares as unsigned bytes, and a prefix sorts first.
	const int bytes = std::string_view(Suffix).compare(other.Suffix);
	return bytes < 0 ? std::strong_ordering::less : bytes > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

} // namespace Vorna
