#pragma once

#include "AgentBridge/Tools/ToolDefinition.h"

// The agent tools' registry entries: name, description for the model, parameters or typed record,
// and a handler that reads the arguments and calls one operation of VornaAgentInterface, whose
// text it returns unchanged. Untyped handlers read leniently: an absent or ill-typed argument
// takes the handler's default and the operation reports what is wrong. The registrars that put
// these into the registry, in their fixed order, live beside VornaAgentInterface.
namespace Vorna::ToolCatalogue {

// Entity tools.
ToolDefinition SearchEntities();
ToolDefinition GetEntityProperties();
ToolDefinition GetSelectedEntities();
ToolDefinition CreateEntity();
ToolDefinition SelectEntity();
ToolDefinition FocusCameraOnEntity();
ToolDefinition ParentEntity();
ToolDefinition UnparentEntity();
ToolDefinition DestroyEntity();
ToolDefinition ReorderChildEntity();
ToolDefinition DuplicateEntity();
ToolDefinition AddComponent();
ToolDefinition RemoveComponent();
ToolDefinition MakeMujocoDynamicBody();
ToolDefinition SetEntityProperty();
ToolDefinition CreatePrefabFromEntity();
ToolDefinition BatchSetEntityProperty();
ToolDefinition BatchDestroyEntities();

// Scene tools.
ToolDefinition GetCurrentScene();
ToolDefinition CreateScene();
ToolDefinition OpenScene();

// Asset tools.
ToolDefinition SearchAssets();
ToolDefinition GetAssetDependencies();
ToolDefinition GetAssetMetadata();
ToolDefinition RefreshAssets();

// Content and script tools.
ToolDefinition CreateMaterial();
ToolDefinition CreateGameObject();
ToolDefinition ImportAndSpawnMesh();
ToolDefinition UpdateEntityMesh();
ToolDefinition SpawnPointCloud();
ToolDefinition CreateScript();
ToolDefinition BuildScriptAssembly();
ToolDefinition InspectScriptAPI();

// Robot tools.
ToolDefinition ListAvailableRobots();
ToolDefinition SpawnRobot();

// Capture tools.
ToolDefinition CaptureViewportScreenshot();
ToolDefinition CaptureScene();

// Documentation tools.
ToolDefinition SearchDocs();
ToolDefinition ReadDoc();

// Project file tools.
ToolDefinition ReadFile();
ToolDefinition WriteFile();
ToolDefinition EditFile();

// A text parameter of an untyped tool; `defaultText` is the JSON text of its documented default.
ToolParam TextParam(const char* name, const char* description, bool required, const char* defaultText = "");

} // namespace Vorna::ToolCatalogue
