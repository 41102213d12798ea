#include "AgentBridge/Agent/ToolCatalogue.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "Vorna/SimdjsonBridge/Parser.h"

namespace Vorna::ToolCatalogue {

ToolDefinition GetCurrentScene()
{
	ToolDefinition definition;
	definition.Name = "get_current_scene";
	definition.Description = "Get the current scene name and path";
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object&) { return agent.GetCurrentScene(); };
	return definition;
}

ToolDefinition CreateScene()
{
	ToolDefinition definition;
	definition.Name = "create_scene";
	definition.Description = "Create a new scene initialized with default camera, sky, and ground.";
	definition.Params = { TextParam("sceneName", "Scene name", true) };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		return agent.CreateScene(SimdjsonBridge::GetString(args, "sceneName", ""));
	};
	return definition;
}

ToolDefinition OpenScene()
{
	ToolDefinition definition;
	definition.Name = "open_scene";
	definition.Description = "Open an existing scene file";
	definition.Params = { TextParam("scenePath", "Path to scene file (relative to Assets)", true) };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		return agent.OpenScene(SimdjsonBridge::GetString(args, "scenePath", ""));
	};
	// The registry refuses a path outside the project before the handler runs, reading a relative
	// path from the asset folder as the operation does.
	definition.PathArgName = "scenePath";
	definition.PathBase = ToolPathBase::AssetDirectory;
	return definition;
}

} // namespace Vorna::ToolCatalogue
