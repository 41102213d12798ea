#include "AgentBridge/Tools/DocsCategoryRegistry.h"

namespace Vorna {

std::optional<std::string_view> DocsCategoryRegistry::Canonicalize(std::string_view name)
{
	for (const std::string_view category : k_Categories)
	{
		if (category == name)
			return category;
	}
	return std::nullopt;
}

} // namespace Vorna
