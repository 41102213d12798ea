#include "AgentBridge/Tools/EntityList.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

namespace {
// Enough for an agent to pick from without flooding its context.
constexpr size_t s_MaxListedEntities = 20;
} // namespace

std::string FormatEntityList(Ref<Scene> scene)
{
	if (!scene)
		return {};
	std::string list = "Available entities:";
	size_t listed = 0;
	for (const auto handle : scene->GetAllEntitiesWith<IDComponent, TagComponent>())
	{
		if (listed == s_MaxListedEntities)
		{
			list += ", ...";
			return list;
		}
		const Entity entity(handle, scene.Raw());
		list += listed == 0 ? " " : ", ";
		list += entity.GetComponent<TagComponent>().Tag;
		list += " (";
		list += std::to_string(uint64_t(entity.GetComponent<IDComponent>().ID));
		list += ")";
		++listed;
	}
	if (listed == 0)
		list += " (none)";
	return list;
}

} // namespace Vorna
