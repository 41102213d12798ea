#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace Vorna {

// An editor release number: four numbers and an optional pre-release label. A release is newer than
// every pre-release with the same numbers; two labels compare byte by byte (unsigned), a label that
// is a prefix of another being the older one ("rc10" is older than "rc2").
struct SemanticVersion
{
	int32_t Major = 0;
	int32_t Minor = 0;
	int32_t Patch = 0;
	int32_t Build = 0;  // 0 when not given
	std::string Suffix; // pre-release label; empty for a release

	// The running editor's version (the interface calls it "2026.1").
	static const SemanticVersion k_Current;

	std::strong_ordering operator<=>(const SemanticVersion& other) const;
	bool operator==(const SemanticVersion& other) const { return (*this <=> other) == 0; }
};

inline const SemanticVersion SemanticVersion::k_Current{ 2026, 1, 0, 0, {} };

} // namespace Vorna
