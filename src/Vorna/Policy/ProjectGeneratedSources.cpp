#include "Vorna/Policy/ProjectGeneratedSources.h"

namespace Vorna {

bool RegenerateProjectGeneratedSources(const Ref<Project>&, std::string& message)
{
	message.clear();
	return true;
}

} // namespace Vorna
