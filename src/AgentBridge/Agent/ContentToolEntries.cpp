#include "AgentBridge/Agent/ToolCatalogue.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/Tools/CatalogueToolArgs.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "AgentBridge/Tools/TypedArgs.h"
#include "Vorna/SimdjsonBridge/Parser.h"

namespace Vorna::ToolCatalogue {

namespace {

ToolParam NumberParam(const char* name, const char* description, const char* defaultText, bool required = false)
{
	return ToolParam{ name, ToolParamType::Number, description, required, defaultText, {} };
}

} // namespace

ToolDefinition CreateMaterial()
{
	ToolDefinition definition;
	definition.Name = "create_material";
	definition.Description = "Create a PBR material";
	definition.Params = { TextParam("materialName", "Material name", true), NumberParam("albedoR", "Red (0-1)", "0.8"),
		NumberParam("albedoG", "Green (0-1)", "0.8"), NumberParam("albedoB", "Blue (0-1)", "0.8"), NumberParam("metalness", "Metalness (0-1)", "0.0"),
		NumberParam("roughness", "Roughness (0-1)", "0.5"), NumberParam("emission", "Emission (0+)", "0.0") };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		const std::string materialName = SimdjsonBridge::GetString(args, "materialName", "");
		const float albedoR = SimdjsonBridge::GetFloat(args, "albedoR", 0.8f);
		const float albedoG = SimdjsonBridge::GetFloat(args, "albedoG", 0.8f);
		const float albedoB = SimdjsonBridge::GetFloat(args, "albedoB", 0.8f);
		const float metalness = SimdjsonBridge::GetFloat(args, "metalness", 0.0f);
		const float roughness = SimdjsonBridge::GetFloat(args, "roughness", 0.5f);
		const float emission = SimdjsonBridge::GetFloat(args, "emission", 0.0f);
		return agent.CreateMaterial(materialName, albedoR, albedoG, albedoB, metalness, roughness, emission);
	};
	return definition;
}

ToolDefinition CreateGameObject()
{
	ToolDefinition definition;
	definition.Name = "create_game_object";
	definition.Description =
		"Create a visible mesh entity (cube, sphere, etc.) with material, optional collider, optional prefab save. For lights, cameras, empty "
		"transforms, or script hosts, use create_entity + add_component - don't create a placeholder shape and then remove its mesh. Y is up and "
		"(x,y,z) is the entity center. For a primitive to sit on a ground plane at Y=0, use y = scaleY/2 (e.g. a unit cube at y=0.5). y=0 puts "
		"the center on the ground, burying the bottom half. For N identical-ish entities (Jenga stack, row of pillars, grid of cubes): build one "
		"fully-configured template here, add_component for every collider/joint/rigidbody/script the final entity needs, then duplicate_entity "
		"count=N, then batch_set_entity_property to position each copy. Calling create_game_object in a loop is an order of magnitude slower. See "
		"patterns/bulk-authoring. If the scene contains a MuJoCo robot, addCollider=true adds a Jolt collider that won't interact with the robot's "
		"MuJoCo bodies; leave addCollider=false and use make_mujoco_dynamic_body (or add MujocoBoxCollider + MujocoJoint type=free via "
		"add_component).";
	ToolParam shape = TextParam("shape", "Primitive shape", false);
	shape.EnumValues = { "Cube", "Sphere", "Capsule", "Cylinder", "Torus", "Plane", "Quad" };
	definition.Params = { TextParam("name", "Entity name", true), shape, NumberParam("x", "X position", "0.0"), NumberParam("y", "Y position", "0.0"),
		NumberParam("z", "Z position", "0.0"), NumberParam("scaleX", "X scale", "1.0"), NumberParam("scaleY", "Y scale", "1.0"),
		NumberParam("scaleZ", "Z scale", "1.0"), NumberParam("colorR", "Red (0-1)", "0.8"), NumberParam("colorG", "Green (0-1)", "0.8"),
		NumberParam("colorB", "Blue (0-1)", "0.8"), NumberParam("metalness", "Metalness (0-1)", "0.0"),
		NumberParam("roughness", "Roughness (0-1)", "0.5"), ToolParam{ "addCollider", ToolParamType::Boolean, "Add matching collider", false, "false", {} },
		TextParam("savePrefab", "Save as prefab with this name", false) };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		const std::string name = SimdjsonBridge::GetString(args, "name", "GameObject");
		const std::string shape = SimdjsonBridge::GetString(args, "shape", "Cube");
		const float x = SimdjsonBridge::GetFloat(args, "x", 0.0f);
		const float y = SimdjsonBridge::GetFloat(args, "y", 0.0f);
		const float z = SimdjsonBridge::GetFloat(args, "z", 0.0f);
		const float scaleX = SimdjsonBridge::GetFloat(args, "scaleX", 1.0f);
		const float scaleY = SimdjsonBridge::GetFloat(args, "scaleY", 1.0f);
		const float scaleZ = SimdjsonBridge::GetFloat(args, "scaleZ", 1.0f);
		const float colorR = SimdjsonBridge::GetFloat(args, "colorR", 0.8f);
		const float colorG = SimdjsonBridge::GetFloat(args, "colorG", 0.8f);
		const float colorB = SimdjsonBridge::GetFloat(args, "colorB", 0.8f);
		const float metalness = SimdjsonBridge::GetFloat(args, "metalness", 0.0f);
		const float roughness = SimdjsonBridge::GetFloat(args, "roughness", 0.5f);
		const bool addCollider = SimdjsonBridge::GetBool(args, "addCollider", false);
		const std::string savePrefab = SimdjsonBridge::GetString(args, "savePrefab", "");
		return agent.CreateGameObject(name, shape, x, y, z, scaleX, scaleY, scaleZ, colorR, colorG, colorB, metalness, roughness, addCollider, savePrefab);
	};
	return definition;
}

ToolDefinition ImportAndSpawnMesh()
{
	ToolDefinition definition;
	definition.Name = "import_and_spawn_mesh";
	definition.Description = "Import a mesh file (GLB/GLTF) and spawn an entity with it";
	definition.Params = { TextParam("sourcePath", "Path to source mesh file", true), TextParam("entityName", "Name for the spawned entity", false, "\"Mesh\""),
		NumberParam("x", "X position", "0.0"), NumberParam("y", "Y position", "0.0"), NumberParam("z", "Z position", "0.0"),
		NumberParam("scale", "Uniform scale", "1.0") };
	definition.PathArgName = "sourcePath";
	definition.Heavy = true;
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		const std::string sourcePath = SimdjsonBridge::GetString(args, "sourcePath", "");
		const std::string entityName = SimdjsonBridge::GetString(args, "entityName", "Mesh");
		const float x = SimdjsonBridge::GetFloat(args, "x", 0.0f);
		const float y = SimdjsonBridge::GetFloat(args, "y", 0.0f);
		const float z = SimdjsonBridge::GetFloat(args, "z", 0.0f);
		const float scale = SimdjsonBridge::GetFloat(args, "scale", 1.0f);
		return agent.ImportAndSpawnMesh(sourcePath, entityName, x, y, z, scale);
	};
	return definition;
}

ToolDefinition UpdateEntityMesh()
{
	ToolDefinition definition;
	definition.Name = "update_entity_mesh";
	definition.Description = "Replace an entity's mesh with a new one from a source file";
	definition.Params = { TextParam("entityID", "Entity UUID", true), TextParam("sourceMeshPath", "Path to new mesh file", true) };
	definition.PathArgName = "sourceMeshPath";
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		const std::string entityID = SimdjsonBridge::GetString(args, "entityID", "");
		const std::string sourceMeshPath = SimdjsonBridge::GetString(args, "sourceMeshPath", "");
		return agent.UpdateEntityMesh(entityID, sourceMeshPath);
	};
	return definition;
}

ToolDefinition SpawnPointCloud()
{
	ToolDefinition definition;
	definition.Name = "spawn_point_cloud";
	definition.Description = "Create a point cloud visualization from a mesh file's vertices";
	definition.Params = { TextParam("sourceMeshPath", "Path to source mesh file", true),
		TextParam("name", "Name for the parent entity", false, "\"PointCloud\""), NumberParam("x", "X position", "0.0"),
		NumberParam("y", "Y position", "0.0"), NumberParam("z", "Z position", "0.0"), NumberParam("scale", "Uniform scale", "1.0"),
		ToolParam{ "maxPoints", ToolParamType::Integer, "Maximum number of points", false, "600", {} } };
	definition.PathArgName = "sourceMeshPath";
	definition.Heavy = true;
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		const std::string sourceMeshPath = SimdjsonBridge::GetString(args, "sourceMeshPath", "");
		const std::string name = SimdjsonBridge::GetString(args, "name", "PointCloud");
		const float x = SimdjsonBridge::GetFloat(args, "x", 0.0f);
		const float y = SimdjsonBridge::GetFloat(args, "y", 0.0f);
		const float z = SimdjsonBridge::GetFloat(args, "z", 0.0f);
		const float scale = SimdjsonBridge::GetFloat(args, "scale", 1.0f);
		const int maxPoints = SimdjsonBridge::GetInt(args, "maxPoints", 600);
		return agent.SpawnPointCloud(sourceMeshPath, name, x, y, z, scale, maxPoints);
	};
	return definition;
}

ToolDefinition CreateScript()
{
	return MakeTypedToolDefinition<CreateScriptArgs>("create_script",
		"Create a C# script file. Default is a blank Entity stub. templateName picks a calibrated starting body (see the enum): "
		"\"PickPlaceArmDriver\" for pick-and-place / stacking / Jenga / brick-wall scenes with a stationary arm robot (override "
		"`ComposeEpisode()` only; the queue, motion-graph send, gripper helpers, BuildGripperRotation, GetVisualYaw, routed approach, and "
		"pickup/placement composites are already wired); \"HumanoidWalkDriver\" for G1 locomotion (walk to a target); "
		"\"HumanoidPickPlaceDriver\" for a G1 walk-up + one-arm IK grasp + lift (set its IK-input-name and finger-actuator fields to match the "
		"robot - see patterns/humanoid-policy-control). Re-deriving these constants is the #1 cause of robot regressions - use the template.",
		[](VornaAgentInterface& agent, const CreateScriptArgs& args) { return agent.CreateScript(args.scriptName, args.namespaceName, args.templateName); },
		"", false);
}

ToolDefinition BuildScriptAssembly()
{
	ToolDefinition definition;
	definition.Name = "build_script_assembly";
	definition.Description = "Compile C# scripts and hot-reload the script assembly";
	definition.Heavy = true;
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object&) { return agent.BuildScriptAssembly(); };
	return definition;
}

ToolDefinition InspectScriptAPI()
{
	ToolDefinition definition;
	definition.Name = "inspect_script_api";
	definition.Description = "Dump public methods, properties, and fields of a C# type from the loaded script assemblies. Use before guessing method "
							 "names on a Component or user script.";
	definition.Params = { TextParam("typeName", "Class name, short ('Entity') or fully-qualified ('Vorna.RobotControllerComponent')", true) };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		return agent.InspectScriptAPI(SimdjsonBridge::GetString(args, "typeName", ""));
	};
	return definition;
}

ToolDefinition ListAvailableRobots()
{
	ToolDefinition definition;
	definition.Name = "list_available_robots";
	definition.Description = "List Content Vault robot packs available to spawn. Each row reports name, install state (INSTALLED | REMOTE), and "
							 "description. installedOnly=true hides REMOTE packs.";
	definition.Params = { ToolParam{ "installedOnly", ToolParamType::Boolean, "Only show packs already installed", false, "false", {} } };
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		return agent.ListAvailableRobots(SimdjsonBridge::GetBool(args, "installedOnly", false));
	};
	return definition;
}

ToolDefinition SpawnRobot()
{
	ToolDefinition definition;
	definition.Name = "spawn_robot";
	definition.Description = "Spawn a robot from a Content Vault pack into the current scene. Pack names come from list_available_robots. If the "
							 "pack is not installed, downloads + installs it first (10s-2min). Placed at the pack's authored pose plus an optional "
							 "(x, y, z) offset, then selected in the hierarchy (camera not moved).";
	definition.Params = { TextParam("name", "Pack name", true), NumberParam("x", "X position offset", "0.0"), NumberParam("y", "Y position offset", "0.0"),
		NumberParam("z", "Z position offset", "0.0") };
	definition.Heavy = true;
	definition.Handler = [](VornaAgentInterface& agent, SimdjsonBridge::Object& args) {
		const std::string name = SimdjsonBridge::GetString(args, "name", "");
		const float x = SimdjsonBridge::GetFloat(args, "x", 0.0f);
		const float y = SimdjsonBridge::GetFloat(args, "y", 0.0f);
		const float z = SimdjsonBridge::GetFloat(args, "z", 0.0f);
		return agent.SpawnRobot(name, x, y, z);
	};
	return definition;
}

} // namespace Vorna::ToolCatalogue
