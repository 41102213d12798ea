// The agent operations that look at entities and steer the editor's attention to them.

#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/IEditorAgentHost.h"
#include "AgentBridge/SceneTools/EntityManipulationTools.h"
#include "AgentBridge/SceneTools/EntityQueryTools.h"
#include "AgentBridge/SceneTools/SelectionQueryTools.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "Panels/Viewport.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

std::string VornaAgentInterface::SearchEntities(const SearchEntitiesArgs& args)
{
	return RunOperation([args](const Ref<Scene>& scene) { return EntityQueryTools::SearchEntities(scene, args); });
}

std::string VornaAgentInterface::GetEntityPropertiesAsString(const std::string& entityID)
{
	return RunOperation([entityID](const Ref<Scene>& scene) { return EntityQueryTools::GetEntityProperties(scene, entityID); });
}

std::string VornaAgentInterface::GetSelectedEntitiesAsString()
{
	return RunOperation([](const Ref<Scene>& scene) { return SelectionQueryTools::GetSelectedEntities(scene); });
}

std::string VornaAgentInterface::SelectEntity(const std::string& entityID)
{
	return RunOperation([entityID](const Ref<Scene>& scene) { return EntityManipulationTools::SelectEntity(scene, entityID); });
}

std::string VornaAgentInterface::FocusCameraOnEntity(const std::string& entityID)
{
	return RunOperation([this, entityID](const Ref<Scene>& scene) {
		// The viewport is held while its camera moves; headless there is none.
		const Ref<Viewport> viewport = m_Host ? m_Host->GetMainViewport() : nullptr;
		return EntityManipulationTools::FocusCamera(scene, viewport.Raw(), entityID);
	});
}

} // namespace Vorna
