#include "Vorna/Script/ScriptGlue/EntityCalls.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ComponentFunctions.h"
#include "Vorna/Script/ScriptGlue/IdArray.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <fmt/format.h>

namespace Vorna::InternalCalls {

namespace {

// The function registered for the managed type, or null when the type is no component type.
template<typename Function>
const Function* FindFunction(const std::unordered_map<int32_t, Function>& functions, Tessel::ReflectionType componentType)
{
	const auto found = functions.find(componentType.m_TypeID);
	return found != functions.end() ? &found->second : nullptr;
}

} // namespace

uint64_t Entity_GetParent(uint64_t entityID)
{
	const RelationshipComponent* relationship = InternalCallsHelpers::ResolveComponent<RelationshipComponent>("Entity_GetParent", entityID);
	return relationship ? uint64_t(relationship->ParentHandle) : 0;
}

void Entity_SetParent(uint64_t entityID, uint64_t parentID)
{
	Entity entity = InternalCallsHelpers::ResolveEntity("Entity_SetParent", entityID);
	if (!entity)
		return;
	if (parentID == 0)
	{
		entity.GetScene()->UnparentEntity(entity, true);
		return;
	}
	Entity parent = InternalCallsHelpers::GetEntity(parentID);
	if (!parent)
	{
		InternalCallsHelpers::ReportCallError("Entity_SetParent", entityID, fmt::format("no parent entity with ID {} in the current scene", parentID));
		return;
	}
	// The hierarchy must stay a forest: no entity may end up below itself.
	if (parent == entity || entity.IsAncestorOf(parent))
	{
		InternalCallsHelpers::ReportCallError("Entity_SetParent", entityID, fmt::format("entity {} is the entity itself or one of its descendants", parentID));
		return;
	}
	entity.SetParent(parent);
}

Tessel::Array<uint64_t> Entity_GetChildren(uint64_t entityID)
{
	const RelationshipComponent* relationship = InternalCallsHelpers::ResolveComponent<RelationshipComponent>("Entity_GetChildren", entityID);
	return relationship ? MakeIdArray(relationship->Children) : Tessel::Array<uint64_t> {};
}

void Entity_CreateComponent(uint64_t entityID, Tessel::ReflectionType componentType)
{
	Entity entity = InternalCallsHelpers::ResolveEntity("Entity_CreateComponent", entityID);
	const HasComponentFunction* has = FindFunction(s_HasComponentFuncs, componentType);
	const CreateComponentFunction* create = FindFunction(s_CreateComponentFuncs, componentType);
	if (!entity || !has || !create || (*has)(entity))
		return;
	(*create)(entity);
}

bool Entity_HasComponent(uint64_t entityID, Tessel::ReflectionType componentType)
{
	Entity entity = InternalCallsHelpers::ResolveEntity("Entity_HasComponent", entityID);
	const HasComponentFunction* has = FindFunction(s_HasComponentFuncs, componentType);
	return entity && has && (*has)(entity);
}

bool Entity_RemoveComponent(uint64_t entityID, Tessel::ReflectionType componentType)
{
	Entity entity = InternalCallsHelpers::ResolveEntity("Entity_RemoveComponent", entityID);
	const HasComponentFunction* has = FindFunction(s_HasComponentFuncs, componentType);
	const RemoveComponentFunction* remove = FindFunction(s_RemoveComponentFuncs, componentType);
	if (!entity || !has || !remove || !(*has)(entity))
		return false;
	(*remove)(entity);
	return true;
}

} // namespace Vorna::InternalCalls
