#include "Vorna/Editor/UndoTarget.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Scene/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fmt/format.h>

namespace Vorna {

namespace {

std::string TypeName(const std::type_info& type)
{
	int status = 0;
	std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
	return status == 0 && demangled ? demangled.get() : type.name();
}

} // namespace

UndoTargetScope* UndoTargetScope::s_Innermost = nullptr;

UndoOwner MakeUndoOwner()
{
	return std::make_shared<const int>(0);
}

UndoTargetScope::UndoTargetScope(const Entity& entity, void* component, size_t size, const std::type_info& type, std::function<std::byte*()> finder)
	: m_Component(static_cast<std::byte*>(component)), m_Size(size), m_ComponentName(TypeName(type)), m_EntityID(entity.GetUUID()),
	  m_FindComponent(std::move(finder)), m_Outer(s_Innermost)
{
	s_Innermost = this;
}

UndoTargetScope::UndoTargetScope(const UndoOwner& owner) : m_Owner(owner), m_HasOwner(true), m_Outer(s_Innermost)
{
	VN_CORE_VERIFY(owner, "An undo-target scope needs an owner");
	s_Innermost = this;
}

UndoTargetScope::~UndoTargetScope()
{
	VN_CORE_VERIFY(s_Innermost == this, "Undo-target scopes must close in reverse order");
	s_Innermost = m_Outer;
}

std::function<std::byte*()> UndoTargetScope::MakeFinder(UUID sceneID, UUID entityID, void* (*get)(Entity&))
{
	return [sceneID, entityID, get]() -> std::byte* {
		Ref<Scene> scene = Scene::GetScene(sceneID);
		if (!scene)
			return nullptr;
		Entity entity = scene->TryGetEntityWithUUID(entityID);
		if (!entity)
			return nullptr;
		return static_cast<std::byte*>(get(entity));
	};
}

UndoTargetLocation UndoTargetLocation::Capture(void* address, size_t size)
{
	UndoTargetLocation location;
	location.m_Address = address;
	const auto* begin = static_cast<const std::byte*>(address);
	for (const UndoTargetScope* scope = UndoTargetScope::s_Innermost; scope; scope = scope->m_Outer)
	{
		if (scope->m_HasOwner)
		{
			location.m_Owner = scope->m_Owner;
			location.m_HasOwner = true;
			return location;
		}
		// A value outside the component (a panel's local copy) belongs to an outer scope.
		if (begin >= scope->m_Component && begin + size <= scope->m_Component + scope->m_Size)
		{
			location.m_FindComponent = scope->m_FindComponent;
			location.m_Offset = static_cast<size_t>(begin - scope->m_Component);
			location.m_ComponentName = scope->m_ComponentName;
			location.m_EntityID = scope->m_EntityID;
			return location;
		}
	}
	return location;
}

void* UndoTargetLocation::Resolve() const
{
	if (m_FindComponent)
	{
		std::byte* component = m_FindComponent();
		return component ? component + m_Offset : nullptr;
	}
	if (m_HasOwner && m_Owner.expired())
		return nullptr;
	return m_Address;
}

std::string UndoTargetLocation::Describe() const
{
	if (m_FindComponent)
		return fmt::format("{} of entity {} (offset {})", m_ComponentName, m_EntityID, m_Offset);
	return "a value whose owner was closed";
}

} // namespace Vorna
