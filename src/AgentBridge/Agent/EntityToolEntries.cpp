#include "AgentBridge/Agent/ToolCatalogue.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/Tools/CatalogueToolArgs.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "AgentBridge/Tools/TypedArgs.h"
#include "Vorna/SimdjsonBridge/Parser.h"

namespace Vorna::ToolCatalogue {

namespace {

using SimdjsonBridge::Object;

ToolDefinition Untyped(const char* name, const char* description, std::vector<ToolParam> params, ToolDefinition::HandlerFn handler)
{
	ToolDefinition definition;
	definition.Name = name;
	definition.Description = description;
	definition.Params = std::move(params);
	definition.Handler = std::move(handler);
	return definition;
}

ToolParam EntityIDParam(const char* description = "Entity UUID") { return TextParam("entityID", description, true); }

std::string Text(Object& args, const char* key) { return SimdjsonBridge::GetString(args, key, ""); }

} // namespace

ToolParam TextParam(const char* name, const char* description, bool required, const char* defaultText)
{
	return ToolParam{ name, ToolParamType::String, description, required, defaultText, {} };
}

ToolDefinition SearchEntities()
{
	return MakeTypedToolDefinition<SearchEntitiesArgs>("search_entities",
		"Search entities in the current scene. Filters AND-combine; at least one is required. Output is an indented tree of matches where "
		"descendants nest under their nearest matching ancestor.",
		[](VornaAgentInterface& agent, const SearchEntitiesArgs& args) { return agent.SearchEntities(args); }, "", false);
}

ToolDefinition GetEntityProperties()
{
	return Untyped("get_entity_properties", "Get all components and properties of an entity", { EntityIDParam() },
		[](VornaAgentInterface& agent, Object& args) { return agent.GetEntityPropertiesAsString(Text(args, "entityID")); });
}

ToolDefinition GetSelectedEntities()
{
	return Untyped("get_selected_entities", "Get currently selected entities", {},
		[](VornaAgentInterface& agent, Object&) { return agent.GetSelectedEntitiesAsString(); });
}

ToolDefinition CreateEntity()
{
	const auto coordinate = [](const char* name, const char* description) {
		return ToolParam{ name, ToolParamType::Number, description, false, "0.0", {} };
	};
	return Untyped("create_entity", "Create a new entity at a position",
		{ TextParam("name", "Entity name", true), coordinate("x", "X position"), coordinate("y", "Y position"), coordinate("z", "Z position") },
		[](VornaAgentInterface& agent, Object& args) {
			std::string name = SimdjsonBridge::GetString(args, "name", "Entity");
			const float x = SimdjsonBridge::GetFloat(args, "x", 0.0f);
			const float y = SimdjsonBridge::GetFloat(args, "y", 0.0f);
			const float z = SimdjsonBridge::GetFloat(args, "z", 0.0f);
			return agent.CreateEntity(name, x, y, z);
		});
}

ToolDefinition SelectEntity()
{
	return Untyped("select_entity", "Select an entity in the viewport", { EntityIDParam() },
		[](VornaAgentInterface& agent, Object& args) { return agent.SelectEntity(Text(args, "entityID")); });
}

ToolDefinition FocusCameraOnEntity()
{
	return Untyped("focus_camera_on_entity", "Move editor camera to focus on an entity", { EntityIDParam() },
		[](VornaAgentInterface& agent, Object& args) { return agent.FocusCameraOnEntity(Text(args, "entityID")); });
}

ToolDefinition ParentEntity()
{
	return Untyped("parent_entity", "Set parent-child relationship between entities",
		{ TextParam("childID", "Child entity UUID", true), TextParam("parentID", "Parent entity UUID", true) },
		[](VornaAgentInterface& agent, Object& args) {
			std::string childID = Text(args, "childID");
			std::string parentID = Text(args, "parentID");
			return agent.ParentEntity(childID, parentID);
		});
}

ToolDefinition UnparentEntity()
{
	return Untyped("unparent_entity", "Remove entity from its parent", { EntityIDParam() },
		[](VornaAgentInterface& agent, Object& args) { return agent.UnparentEntity(Text(args, "entityID")); });
}

ToolDefinition DestroyEntity()
{
	return Untyped("destroy_entity",
		"Delete an entity and all its children. Do not destroy entities to fix them when they overlap, are at wrong positions, are the wrong "
		"size, or need a property changed - use set_entity_property or batch_set_entity_property to mutate in place. Destroy is for entities "
		"the user no longer wants.",
		{ EntityIDParam() }, [](VornaAgentInterface& agent, Object& args) { return agent.DestroyEntity(Text(args, "entityID")); });
}

ToolDefinition ReorderChildEntity()
{
	return Untyped("reorder_child_entity", "Reorder a child entity within its parent's children list",
		{ TextParam("parentID", "Parent entity UUID", true), TextParam("childID", "Child entity UUID", true),
			ToolParam{ "newIndex", ToolParamType::Integer, "New index in sibling list", true, "", {} } },
		[](VornaAgentInterface& agent, Object& args) {
			std::string parentID = Text(args, "parentID");
			std::string childID = Text(args, "childID");
			const int newIndex = SimdjsonBridge::GetInt(args, "newIndex", 0);
			return agent.ReorderChildEntity(parentID, childID, newIndex);
		});
}

ToolDefinition DuplicateEntity()
{
	return MakeTypedToolDefinition<DuplicateEntityArgs>("duplicate_entity",
		"Clone an existing entity (with all components, children, materials, scripts) N times. Use for 'make N similar things' (e.g. 9 Jenga "
		"blocks, a row of pillars, a grid of cubes). Workflow: (1) create one fully-configured template via create_game_object plus the "
		"add_component calls for every collider/joint/rigidbody/script, (2) duplicate_entity with the desired count, (3) "
		"batch_set_entity_property to place each copy at its final position. Three tool calls for any N, vs. ~Nx3 if you create+configure "
		"each entity separately. sourceEntityID must come from create_game_object's 'Entity UUID' result; call create_game_object first and "
		"reuse the UUID it returned. duplicate_entity is sequential, not parallel - read each step's result before issuing the next. "
		"duplicate_entity deep-copies whatever is on the source at clone time, so configure the template fully before duplicating. Components "
		"added afterward must be added to each copy individually. Copies start at the source's position (they overlap until you move them). "
		"See patterns/bulk-authoring for the full recipe.",
		[](VornaAgentInterface& agent, const DuplicateEntityArgs& args) { return agent.DuplicateEntity(args.sourceEntityID, args.count, args.namePrefix); },
		"", false);
}

ToolDefinition AddComponent()
{
	ToolParam componentTypeParam = TextParam("componentType", "Component type to add", true);
	componentTypeParam.EnumValues = { "StaticMesh", "Submesh", "RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "DirectionalLight",
		"PointLight", "SpotLight", "SkyLight", "Camera", "Script", "Text", "CharacterController", "Animation", "MujocoBoxCollider",
		"MujocoSphereCollider", "MujocoCapsuleCollider", "MujocoCylinderCollider", "MujocoMeshCollider", "MujocoJoint" };
	return Untyped("add_component",
		"Add a component to an entity. A Camera and a Light cannot share an entity, and two Lights cannot share an entity (the tool errors). A "
		"Light on a mesh entity (lamp pattern) is fine. Adding a Camera auto-orients the entity toward the scene origin. Physics: if the scene "
		"contains a MuJoCo robot or any Mujoco*Collider, dynamic objects that should interact with it need the Mujoco* variants - Jolt "
		"RigidBody + Jolt BoxCollider do not collide with MuJoCo bodies (the two physics worlds are disjoint). For a dynamic MuJoCo body, "
		"prefer the make_mujoco_dynamic_body tool; otherwise the manual recipe is add_component MujocoBoxCollider (or MujocoMeshCollider for "
		"arbitrary meshes), then add_component MujocoJoint with meshHandle=\"free\" (no RigidBody needed; the free joint gives the body 6 DOF). "
		"Skip MujocoJoint for a static MuJoCo body (welded to the world). In a pure-Jolt scene (no MuJoCo entities), RigidBody + "
		"BoxCollider/SphereCollider/etc. as normal. meshHandle is overloaded by componentType: StaticMesh or Submesh = asset UUID from "
		"search_assets (not a name like \"Cube\"); Script = fully-qualified class name (e.g. \"Sandbox.Player\"); Camera = \"Perspective\" or "
		"\"Orthographic\" (optional); Text = initial text string (optional); MujocoJoint = joint type (free/ball/slide/hinge); other "
		"components = ignored. For prose property details, call read_doc(\"<ComponentName>\"); for exact method/property signatures from the "
		"loaded DLL, inspect_script_api(\"<ComponentName>\").",
		{ EntityIDParam("Entity UUID (preferred, from create_entity or search_entities) or tag name as fallback"), std::move(componentTypeParam),
			TextParam("meshHandle",
				"For StaticMesh/Submesh: asset handle or primitive name (Cube/Sphere/Capsule/Cylinder/Torus/Plane/Quad). For Camera: projection "
				"type (Perspective/Orthographic). For Script: fully-qualified class name (e.g. Sandbox.PlayerController). For MujocoJoint: joint "
				"type (free/ball/slide/hinge). For Text: initial text content. Ignored for other component types.",
				false) },
		[](VornaAgentInterface& agent, Object& args) {
			std::string entityID = Text(args, "entityID");
			std::string componentType = Text(args, "componentType");
			std::string meshHandle = Text(args, "meshHandle");
			return agent.AddComponent(entityID, componentType, meshHandle);
		});
}

ToolDefinition RemoveComponent()
{
	return Untyped("remove_component", "Remove a component from an entity",
		{ EntityIDParam(), TextParam("componentType", "Component type to remove", true) },
		[](VornaAgentInterface& agent, Object& args) {
			std::string entityID = Text(args, "entityID");
			std::string componentType = Text(args, "componentType");
			return agent.RemoveComponent(entityID, componentType);
		});
}

ToolDefinition MakeMujocoDynamicBody()
{
	return MakeTypedToolDefinition<MakeMujocoDynamicBodyArgs>("make_mujoco_dynamic_body",
		"Configure an entity as a dynamic MuJoCo rigid body in one call. Adds the appropriate Mujoco<Shape>Collider and a MujocoJoint with "
		"type='free' (the free joint gives the body 6 DOF; there is no MujocoRigidBody component, this is the MuJoCo idiom). Use for blocks, "
		"props, Jenga pieces, anything dynamic in a scene that contains a MuJoCo robot. Do not pair Jolt RigidBody with Jolt colliders if the "
		"body needs to interact with a MuJoCo robot - the two physics worlds are disjoint. For a static body (welded to the world), pass "
		"isStatic=true - only the collider is added.",
		[](VornaAgentInterface& agent, const MakeMujocoDynamicBodyArgs& args) { return agent.MakeMujocoDynamicBody(args.entityID, args.shape, args.isStatic); },
		"", false);
}

ToolDefinition SetEntityProperty()
{
	return Untyped("set_entity_property",
		"Set a property on an entity's component. Rotations are in radians (90deg = 1.5708). Rotation vec3 is Euler XYZ - a 45deg Y-axis "
		"rotation is \"0 0.7854 0\" (middle slot), not \"0 0 0.7854\" (that's Z-axis). Light color is 'Radiance' (vec3 \"r g b\"), brightness "
		"is 'Intensity' (float). For the full property list, call read_doc(\"<ComponentName>\"); for exact signatures from the loaded DLL, "
		"inspect_script_api(\"<ComponentName>\").",
		{ EntityIDParam("Entity UUID (preferred, from search_entities or create_game_object result) or tag name as fallback"),
			TextParam("componentName", "Component name (e.g. Transform, PointLight, RigidBody)", true),
			TextParam("propertyName", "Property name (case-sensitive)", true),
			TextParam("value", "Value as string. vec3: \"x y z\". bool: \"true\"/\"false\". float/int: \"1.5\"", true) },
		[](VornaAgentInterface& agent, Object& args) {
			std::string entityID = Text(args, "entityID");
			std::string componentName = Text(args, "componentName");
			std::string propertyName = Text(args, "propertyName");
			std::string value = Text(args, "value");
			return agent.SetEntityProperty(entityID, componentName, propertyName, value);
		});
}

ToolDefinition CreatePrefabFromEntity()
{
	return Untyped("create_prefab_from_entity", "Save an entity as a reusable prefab asset",
		{ EntityIDParam(), TextParam("prefabName", "Prefab name", true) },
		[](VornaAgentInterface& agent, Object& args) {
			std::string entityID = Text(args, "entityID");
			std::string prefabName = Text(args, "prefabName");
			return agent.CreatePrefabFromEntity(entityID, prefabName);
		});
}

ToolDefinition BatchSetEntityProperty()
{
	return MakeTypedToolDefinition<BatchSetArgs>("batch_set_entity_property",
		"Set a property on multiple entities in one call. Much faster than calling set_entity_property repeatedly. After duplicate_entity, use "
		"this to place each copy at its final Transform.Translation. Also the right tool for moving / recoloring / rescaling N entities; don't "
		"destroy and recreate to do that.",
		[](VornaAgentInterface& agent, const BatchSetArgs& args) { return agent.BatchSetEntityProperty(args.operations); }, "", false);
}

ToolDefinition BatchDestroyEntities()
{
	return MakeTypedToolDefinition<BatchDestroyArgs>("batch_destroy_entities",
		"Destroy multiple entities in one call. Don't batch-destroy and re-create to fix positions, sizes, or colors - use "
		"batch_set_entity_property to mutate them in place (same end state, no asset churn, no UUID rotation). Use this for entities the user "
		"no longer wants (e.g. clearing a stale stack before building a new one).",
		[](VornaAgentInterface& agent, const BatchDestroyArgs& args) { return agent.BatchDestroyEntities(args.entityIDs); }, "", false);
}

} // namespace Vorna::ToolCatalogue
