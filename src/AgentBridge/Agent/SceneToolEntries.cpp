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

namespace Vorna::ToolCatalogue {

namespace {

ToolParam AssetHandleParam() { return TextParam("assetHandle", "Asset handle as decimal integer (from search_assets output).", true); }

} // namespace

ToolDefinition SearchAssets()
{
	ToolParam typeFilter = TextParam("assetType", "Filter by asset type.", false, "\"\"");
	typeFilter.EnumValues = { "Scene", "Prefab", "Mesh", "StaticMesh", "MeshSource", "ConvexHull", "Material", "Texture", "EnvMap", "Audio",
		"SoundConfig", "SpatializationConfig", "Font", "ScriptFile", "MeshCollider", "SoundGraphSound", "Animation", "AnimationGraph",
		"MujocoScene", "Motion", "MotionGraph", "OnnxModel", "OnnxPolicy", "ParquetFile" };
	ToolDefinition definition;
	definition.Name = "search_assets";
	definition.Description = "Search project assets by type, path prefix, and/or name pattern. At least one of assetType, pathPrefix, or "
							 "namePattern is required. Filters AND-combine.";
	definition.Params = { std::move(typeFilter),
		TextParam("pathPrefix", "Filter to assets whose project-relative path begins with this (case-sensitive).", false, "\"\""),
		TextParam("namePattern", "Case-insensitive substring match against the asset name (file stem).", false, "\"\""),
		ToolParam{ "maxResults", ToolParamType::Integer, "Cap on total assets returned. Default 500. Truncation marker is appended.", false, "500", {} } };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		std::string assetType = SimdjsonBridge::GetString(args, "assetType", "");
		std::string pathPrefix = SimdjsonBridge::GetString(args, "pathPrefix", "");
		std::string namePattern = SimdjsonBridge::GetString(args, "namePattern", "");
		const int maxResults = SimdjsonBridge::GetInt(args, "maxResults", 500);
		return agent.SearchAssets(assetType, pathPrefix, namePattern, maxResults);
	};
	return definition;
}

ToolDefinition GetAssetDependencies()
{
	ToolDefinition definition;
	definition.Name = "get_asset_dependencies";
	definition.Description = "List the assets that the given asset depends on (e.g. textures referenced by a material). Use search_assets to find handles.";
	definition.Params = { AssetHandleParam() };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		return agent.GetAssetDependencies(SimdjsonBridge::GetString(args, "assetHandle", ""));
	};
	return definition;
}

ToolDefinition GetAssetMetadata()
{
	ToolDefinition definition;
	definition.Name = "get_asset_metadata";
	definition.Description = "Return metadata for a single asset: type, paths, load status, and last-modified time. Use search_assets to find handles.";
	definition.Params = { AssetHandleParam() };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		return agent.GetAssetMetadata(SimdjsonBridge::GetString(args, "assetHandle", ""));
	};
	return definition;
}

ToolDefinition RefreshAssets()
{
	ToolParam typeFilter = TextParam("assetType", "Filter by asset type", false);
	typeFilter.EnumValues = { "StaticMesh", "Material", "Texture", "Scene", "Prefab", "Font", "Audio", "Script" };
	ToolDefinition definition;
	definition.Name = "refresh_assets";
	definition.Description = "Rescan the asset directory and refresh the asset registry";
	definition.Params = { std::move(typeFilter) };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		return agent.RefreshAssets(SimdjsonBridge::GetString(args, "assetType", ""));
	};
	return definition;
}

} // namespace Vorna::ToolCatalogue
