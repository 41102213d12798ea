#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Vorna {

// The top-level categories of the agent documentation. Constant table only; any thread.
class DocsCategoryRegistry
{
public:
	static constexpr std::array<std::string_view, 3> k_Categories = { "components", "csharp-api", "patterns" };

	// The category equal to `name` (exact case, no aliases); nothing otherwise.
	static std::optional<std::string_view> Canonicalize(std::string_view name);
};

} // namespace Vorna
