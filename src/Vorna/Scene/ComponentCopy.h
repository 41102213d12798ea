#pragma once

#include "Vorna/Core/ECS/Registry.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <type_traits>
#include <utility>

namespace Vorna {

// Copies the T of `from` (in `source`) onto `to` (in `target`, which may be the same registry),
// replacing what `to` has, so `target`'s hooks for T run; nothing when `from` has none. A copied
// script component starts without a live object: sharing one would let the copy drive, and on
// its destruction end, another entity's script. Main thread.
template<typename T>
void CopyComponentAcross(const ECS::Registry& source, ECS::EntityHandle from, ECS::Registry& target, ECS::EntityHandle to)
{
	const T* value = source.try_get<T>(from);
	if (!value)
		return;
	// Copied before `target` is touched: emplacing may move the pool that holds `value`.
	T copy = *value;
	if constexpr (std::is_same_v<T, ScriptComponent>)
	{
		copy.ManagedInstance = {};
		copy.IsRuntimeInitialized = false;
	}
	target.emplace_or_replace<T>(to, std::move(copy));
}

} // namespace Vorna
