#include "AgentBridge/SceneTools/SelectionQueryTools.h"

#include "AgentBridge/SceneTools/SceneToolText.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <locale>
#include <sstream>

namespace Vorna {

std::string SelectionQueryTools::GetSelectedEntities(Ref<Scene> scene)
{
	if (!scene)
		return "No active scene";
	const std::vector<UUID>& selection = SelectionManager::GetSelections(scene->GetUUID());
	if (selection.empty())
		return "No entities currently selected";

	std::ostringstream reply;
	reply.imbue(std::locale::classic()); // UUIDs never take a locale's digit grouping
	reply << "Currently selected entities (" << selection.size() << "):\n";
	for (UUID id : selection)
	{
		const Entity entity = scene->TryGetEntityWithUUID(id);
		if (!entity)
		{
			reply << "- [Invalid Entity] (UUID: " << uint64_t(id) << ")\n";
			continue;
		}
		const TagComponent* tag = entity.TryGetComponent<TagComponent>();
		reply << "- " << (tag ? SceneToolText::OneLine(tag->Tag) : "Unnamed Entity") << " (UUID: " << uint64_t(id) << ")\n";
	}
	return reply.str();
}

} // namespace Vorna
