// The agent operations that change entities: one back end each, and the two batches over them.

#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/SceneTools/ComponentManagementTools.h"
#include "AgentBridge/SceneTools/EntityManipulationTools.h"
#include "AgentBridge/SceneTools/GameObjectCreationTools.h"
#include "AgentBridge/SceneTools/PrefabCreationTools.h"
#include "AgentBridge/Tools/BatchReport.h"
#include "AgentBridge/Tools/PropertySetterRoute.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

std::string VornaAgentInterface::CreateEntity(const std::string& name, float x, float y, float z)
{
	return RunOperation([name, x, y, z](const Ref<Scene>& scene) { return EntityManipulationTools::CreateEntity(scene, name, x, y, z); });
}

std::string VornaAgentInterface::AddComponent(const std::string& entityID, const std::string& componentType, const std::string& meshHandle)
{
	return RunOperation([entityID, componentType, meshHandle](const Ref<Scene>& scene) {
		return ComponentManagementTools::AddComponent(scene, entityID, componentType, meshHandle);
	});
}

std::string VornaAgentInterface::RemoveComponent(const std::string& entityID, const std::string& componentType)
{
	return RunOperation([entityID, componentType](const Ref<Scene>& scene) {
		return ComponentManagementTools::RemoveComponent(scene, entityID, componentType);
	});
}

std::string VornaAgentInterface::MakeMujocoDynamicBody(const std::string& entityID, const std::string& shape, bool isStatic)
{
	return RunOperation([entityID, shape, isStatic](const Ref<Scene>& scene) {
		return ComponentManagementTools::MakeMujocoDynamicBody(scene, entityID, shape, isStatic);
	});
}

std::string VornaAgentInterface::SetEntityProperty(const std::string& entityID, const std::string& componentName, const std::string& propertyName,
	const std::string& value)
{
	return RunOperation([entityID, componentName, propertyName, value](const Ref<Scene>& scene) {
		return SetEntityPropertyThroughSetter(scene, entityID, componentName, propertyName, value);
	});
}

std::string VornaAgentInterface::CreatePrefabFromEntity(const std::string& entityID, const std::string& prefabName)
{
	return RunOperation([entityID, prefabName](const Ref<Scene>& scene) {
		return PrefabCreationTools::CreatePrefabFromEntity(scene, entityID, prefabName);
	});
}

std::string VornaAgentInterface::ParentEntity(const std::string& childID, const std::string& parentID)
{
	return RunOperation([childID, parentID](const Ref<Scene>& scene) { return EntityManipulationTools::ParentEntity(scene, childID, parentID); });
}

std::string VornaAgentInterface::UnparentEntity(const std::string& entityID)
{
	return RunOperation([entityID](const Ref<Scene>& scene) { return EntityManipulationTools::UnparentEntity(scene, entityID); });
}

std::string VornaAgentInterface::ReorderChildEntity(const std::string& parentID, const std::string& childID, int newIndex)
{
	return RunOperation([parentID, childID, newIndex](const Ref<Scene>& scene) {
		return EntityManipulationTools::ReorderChildEntity(scene, parentID, childID, newIndex);
	});
}

std::string VornaAgentInterface::DuplicateEntity(const std::string& sourceEntityID, int count, const std::string& namePrefix)
{
	return RunOperation([sourceEntityID, count, namePrefix](const Ref<Scene>& scene) {
		return EntityManipulationTools::DuplicateEntity(scene, sourceEntityID, count, namePrefix);
	});
}

std::string VornaAgentInterface::DestroyEntity(const std::string& entityID)
{
	return RunOperation([entityID](const Ref<Scene>& scene) { return GameObjectCreationTools::DestroyEntity(scene, entityID); });
}

// Each element is a whole operation of its own (its own work item and undo entry), so a batch that
// fails half-way keeps what its earlier elements did.
std::string VornaAgentInterface::BatchSetEntityProperty(std::span<const BatchPropertyOp> operations)
{
	if (operations.empty())
		return "ERROR: No operations provided";
	BatchReport report;
	for (const BatchPropertyOp& operation : operations)
		report.Add(SetEntityProperty(operation.entityID, operation.componentName, operation.propertyName, operation.value));
	return report.Summary("Batch complete", "succeeded");
}

std::string VornaAgentInterface::BatchDestroyEntities(std::span<const std::string> entityIDs)
{
	if (entityIDs.empty())
		return "ERROR: No entity IDs provided";
	BatchReport report;
	for (const std::string& entityID : entityIDs)
		report.Add(DestroyEntity(entityID));
	return report.Summary("Batch destroy", "destroyed");
}

} // namespace Vorna
