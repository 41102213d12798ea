#pragma once

#include "Vorna/Editor/ComponentState.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/Entity.h"

#include <string>
#include <string_view>
#include <utility>

namespace Vorna {

// Runs `handler` (sets one property of the entity's T and returns the reply) and, when the reply is
// a success, records the component as it was before as one undo step. Values are never compared: an
// agent that sets a field to its current value still gets an undo step, so the number of undos that
// reverses a run of agent edits is the number of successful replies. Without the component the
// handler's own missing-component reply is returned and nothing is recorded.
template<typename T, typename F>
std::string PushUndoIfChanged(Entity& entity, F&& handler)
{
	if (!entity.HasComponent<T>())
		return std::forward<F>(handler)();

	T previous = entity.GetComponent<T>();
	std::string reply = std::forward<F>(handler)();
	if (std::string_view(reply).starts_with("SUCCESS:"))
		EditorStack::Get().PushComponent<T>(entity, previous);
	return reply;
}

} // namespace Vorna

namespace Vorna {

// The per-component handler of a property setter: `handler(component)` sets one property of the
// entity's T and returns the reply, under the undo rule above. Without the component the reply is
// "ERROR: Entity does not have <typeName>" and nothing is recorded.
template<typename T, typename F>
std::string SetComponentProperty(Entity& entity, std::string_view typeName, F&& handler)
{
	return PushUndoIfChanged<T>(entity, [&]() -> std::string {
		T* component = entity.TryGetComponent<T>();
		if (!component)
			return "ERROR: Entity does not have " + std::string(typeName);
		return handler(*component);
	});
}

// The same for a handler that takes the property's name and value text with the component, as the
// setters write one such function per component type.
template<typename T>
std::string SetComponentProperty(Entity& entity, std::string_view typeName, std::string (*set)(T&, const std::string&, const std::string&),
	const std::string& property, const std::string& value)
{
	return SetComponentProperty<T>(entity, typeName, [&](T& component) { return set(component, property, value); });
}

} // namespace Vorna
