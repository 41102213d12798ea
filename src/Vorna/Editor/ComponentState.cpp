#include "Vorna/Editor/ComponentState.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Undo";

// "ComponentState<Vorna::TransformComponent>": the record's name in warnings.
std::string RecordName(const std::type_info& component)
{
	int status = 0;
	std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(component.name(), nullptr, nullptr, &status), &std::free);
	return "ComponentState<" + std::string(status == 0 && demangled ? demangled.get() : component.name()) + ">";
}

} // namespace

ComponentStateBase::ComponentStateBase(const Entity& entity, ComponentStateMode mode)
	: m_SceneID(entity.GetSceneUUID()), m_EntityID(entity.GetUUID()), m_Mode(mode)
{
}

Entity ComponentStateBase::FindEntity(Ref<Scene>& scene, const std::type_info& component) const
{
	scene = Scene::GetScene(m_SceneID);
	if (!scene)
	{
		VN_CORE_WARN_TAG(LogTag, "{} of entity {} skipped: scene {} is no longer open", RecordName(component), m_EntityID, m_SceneID);
		return {};
	}
	Entity entity = scene->TryGetEntityWithUUID(m_EntityID);
	if (!entity)
		VN_CORE_WARN_TAG(LogTag, "{} skipped: entity {} is no longer in scene {}", RecordName(component), m_EntityID, m_SceneID);
	return entity;
}

void ComponentStateBase::WarnComponentMismatch(const std::type_info& component, bool present) const
{
	VN_CORE_WARN_TAG(LogTag, "{} skipped: entity {} in scene {} {} the component", RecordName(component), m_EntityID, m_SceneID,
		present ? "already has" : "no longer has");
}

void ComponentStateBase::ToggleAddedRemoved()
{
	if (m_Mode == ComponentStateMode::Added)
		m_Mode = ComponentStateMode::Removed;
	else if (m_Mode == ComponentStateMode::Removed)
		m_Mode = ComponentStateMode::Added;
}

} // namespace Vorna
