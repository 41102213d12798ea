#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Vorna {

using NameSet = std::unordered_set<std::string>;

// The outcome of matching wanted extension or layer names against what the system offers.
struct NameNegotiation
{
	NameSet Enabled;                  // required names plus the optional ones on offer
	std::vector<std::string> Missing; // required names not on offer, sorted
	bool Portability = false;         // "VK_KHR_portability_enumeration" was enabled
};

// Required names must be offered; optional names are enabled when offered. Pure.
NameNegotiation NegotiateNames(const NameSet& required, const NameSet& optional, const std::vector<std::string>& offered);
// `header` followed by a line "  - name" per missing name.
std::string MissingNamesMessage(std::string_view header, const std::vector<std::string>& missing);
// Why a loader's instance version cannot be used (below 1.3, or a foreign variant); nothing when
// it can.
std::optional<std::string> CheckInstanceVersion(uint32_t packedVersion);
// The names of a set as C strings, valid while the set is unchanged.
std::vector<const char*> stringSetToVector(const NameSet& names);

} // namespace Vorna
