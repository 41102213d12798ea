#pragma once

#include "Vorna/Core/Assert.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ComponentFunctions.h"
#include "Vorna/Script/TypeInfo.h"

#include "Tessel/Assembly.h"

#include <fmt/format.h>

#include <string>
#include <utility>

// Included only by the unit that registers the component types: it pulls in the entity template.
namespace Vorna {

namespace {

// Registers T under the id of its managed class with `create` and the generic has and remove.
// A core assembly without the class is an install fault: it ships with the engine.
template<typename T>
void RegisterManagedComponent(CreateComponentFunction create, Tessel::ManagedAssembly& coreAssembly)
{
	const TypeInfo<T, true> typeInfo;
	std::string managedName = fmt::format("Vorna.{}", typeInfo.Name());
	// The engine's submesh is what scripts know as a mesh component.
	if (managedName == "Vorna.SubmeshComponent")
		managedName = "Vorna.MeshComponent";

	const Tessel::Type& type = coreAssembly.GetType(managedName);
	VN_CORE_VERIFY(type.GetTypeId() != -1, "No C# component class found for {}!", managedName);

	const int32_t id = type.GetTypeId();
	s_CreateComponentFuncs[id] = std::move(create);
	s_HasComponentFuncs[id] = [](Entity& entity) { return entity.HasComponent<T>(); };
	s_RemoveComponentFuncs[id] = [](Entity& entity) { entity.RemoveComponent<T>(); };
}

template<typename T>
void RegisterManagedComponent(Tessel::ManagedAssembly& coreAssembly)
{
	RegisterManagedComponent<T>([](Entity& entity) { entity.AddComponent<T>(); }, coreAssembly);
}

} // namespace

} // namespace Vorna
