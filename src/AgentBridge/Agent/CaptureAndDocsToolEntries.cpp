#include "AgentBridge/Agent/ToolCatalogue.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "AgentBridge/Tools/TypedArgs.h"
#include "Vorna/SimdjsonBridge/Parser.h"

namespace Vorna::ToolCatalogue {

ToolDefinition CaptureViewportScreenshot()
{
	ToolDefinition definition;
	definition.Name = "capture_viewport_screenshot";
	definition.Description = "Capture the 3D viewport as a base64 PNG. Use after non-trivial placements or scene setups to visually verify the "
							 "result. Costs ~500ms - don't call more than a couple times per exchange.";
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object&) { return agent.CaptureViewportScreenshot(); };
	return definition;
}

ToolDefinition CaptureScene()
{
	const auto coordinate = [](const char* name, const char* description) { return ToolParam{ name, ToolParamType::Number, description, true, "", {} }; };
	ToolDefinition definition;
	definition.Name = "capture_scene";
	definition.Description = "Render the scene from an arbitrary camera position and return a screenshot. Use this to visually verify your work from any angle.";
	definition.Params = { coordinate("x", "Camera position X"), coordinate("y", "Camera position Y"), coordinate("z", "Camera position Z"),
		coordinate("lookAtX", "Look-at target X"), coordinate("lookAtY", "Look-at target Y"), coordinate("lookAtZ", "Look-at target Z") };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		const float x = SimdjsonBridge::GetFloat(args, "x", 0.0f);
		const float y = SimdjsonBridge::GetFloat(args, "y", 0.0f);
		const float z = SimdjsonBridge::GetFloat(args, "z", 0.0f);
		const float lookAtX = SimdjsonBridge::GetFloat(args, "lookAtX", 0.0f);
		const float lookAtY = SimdjsonBridge::GetFloat(args, "lookAtY", 0.0f);
		const float lookAtZ = SimdjsonBridge::GetFloat(args, "lookAtZ", 0.0f);
		return agent.CaptureSceneFromCamera(x, y, z, lookAtX, lookAtY, lookAtZ);
	};
	return definition;
}

ToolDefinition SearchDocs()
{
	return MakeTypedToolDefinition<SearchDocsArgs>("search_docs",
		"Search agent knowledge-base topics. Filters AND-combine; at least one is required. Returns matching topic paths suitable for read_doc.",
		[](VornaAgentInterface& agent, const SearchDocsArgs& args) { return agent.SearchDocs(args); }, "", false);
}

ToolDefinition ReadDoc()
{
	return MakeTypedToolDefinition<ReadDocArgs>("read_doc",
		"Read an agent knowledge-base topic. Pass an empty topic to get the index. Use search_docs to discover topic names.",
		[](VornaAgentInterface& agent, const ReadDocArgs& args) { return agent.ReadDoc(args); }, "", false);
}

} // namespace Vorna::ToolCatalogue
