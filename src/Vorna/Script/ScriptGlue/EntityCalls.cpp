#include "Vorna/Script/ScriptGlue/EntityCalls.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ComponentFunctions.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

namespace {

// The entity of the current scene with that UUID, or the null entity.
Entity FindEntity(uint64_t entityID)
{
	const Ref<Scene>& scene = ScriptEngine::GetInstance().GetSceneContext();
	VN_CORE_VERIFY(scene, "No active scene!");
	return scene->TryGetEntityWithUUID(UUID(entityID));
}

// The function registered for the managed type, or null when the type is no component type.
template<typename Function>
const Function* FindFunction(const std::unordered_map<int32_t, Function>& functions, Tessel::ReflectionType componentType)
{
	const auto found = functions.find(componentType.m_TypeID);
	return found != functions.end() ? &found->second : nullptr;
}

} // namespace

uint64_t Entity_GetParent(uint64_t)
{
	ReportStandIn("Entity_GetParent");
	return 0;
}

void Entity_SetParent(uint64_t, uint64_t)
{
	ReportStandIn("Entity_SetParent");
}

Tessel::Array<uint64_t> Entity_GetChildren(uint64_t)
{
	ReportStandIn("Entity_GetChildren");
	return {};
}

void Entity_CreateComponent(uint64_t entityID, Tessel::ReflectionType componentType)
{
	Entity entity = FindEntity(entityID);
	const HasComponentFunction* has = FindFunction(s_HasComponentFuncs, componentType);
	if (!entity || !has || (*has)(entity))
		return;
	(*FindFunction(s_CreateComponentFuncs, componentType))(entity);
}

bool Entity_HasComponent(uint64_t entityID, Tessel::ReflectionType componentType)
{
	Entity entity = FindEntity(entityID);
	const HasComponentFunction* has = FindFunction(s_HasComponentFuncs, componentType);
	return entity && has && (*has)(entity);
}

void Entity_RemoveComponent(uint64_t entityID, Tessel::ReflectionType componentType)
{
	Entity entity = FindEntity(entityID);
	const HasComponentFunction* has = FindFunction(s_HasComponentFuncs, componentType);
	if (!entity || !has || !(*has)(entity))
		return;
	(*FindFunction(s_RemoveComponentFuncs, componentType))(entity);
}

} // namespace Vorna::InternalCalls
