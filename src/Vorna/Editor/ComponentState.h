#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Editor/EditorOperation.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/EntityTemplates.h"

#include <cstdint>
#include <typeinfo>
#include <utility>

namespace Vorna {

class Scene;

// What a ComponentState record holds and what its next Apply does.
enum class ComponentStateMode : uint32_t
{
	Value = 0,   // the component's value from before an edit; Apply exchanges it with the live one
	Added = 1,   // the component exists; Apply copies and removes it
	Removed = 2  // the component is absent; Apply adds it back with the held value
};

// The part of ComponentState that does not depend on the component type: the scene and entity ids,
// the mode, the look-up on each Apply and the warnings of a stale record.
class ComponentStateBase : public EditorOperation
{
protected:
	// Takes the scene's and the entity's ids from `entity` (valid, with an IDComponent).
	ComponentStateBase(const Entity& entity, ComponentStateMode mode);

	// The entity the record names, with `scene` holding its scene for the caller's use; the null
	// entity, with a warning naming the record, when the scene is no longer open or does not hold
	// the entity.
	Entity FindEntity(Ref<Scene>& scene, const std::type_info& component) const;
	// Warns that the entity has the component when the record expects it absent, or the reverse.
	void WarnComponentMismatch(const std::type_info& component, bool present) const;
	// Added and Removed swap; what the next Apply does follows the stack's cursor even when a stale
	// record changed nothing.
	void ToggleAddedRemoved();

	UUID m_SceneID;
	UUID m_EntityID;
	ComponentStateMode m_Mode;
};

// The record of an edit of one component T of one entity: its value from before an edit, its
// addition or its removal (see ComponentStateMode). The scene and entity are looked up by UUID on
// every Apply, so the record stays valid across deletions and re-creations of the entity by other
// records. A record whose scene or entity is gone, or whose component is present when the record
// expects it absent (or the reverse), changes nothing and logs a warning under "Undo".
template<typename T>
class ComponentState : public ComponentStateBase
{
public:
	using Mode = ComponentStateMode;

	// The caller has just added the component: mode Added with a default value.
	explicit ComponentState(Entity& entity) : ComponentStateBase(entity, Mode::Added) {}
	ComponentState(Entity& entity, T& value, Mode mode) : ComponentStateBase(entity, mode), m_Value(value) {}

	void Apply() override
	{
		Ref<Scene> scene;
		Entity entity = FindEntity(scene, typeid(T));
		if (!entity)
		{
			ToggleAddedRemoved();
			return;
		}

		T* component = entity.TryGetComponent<T>();
		switch (m_Mode)
		{
			case Mode::Value:
				if (component)
					std::swap(*component, m_Value);
				else
					WarnComponentMismatch(typeid(T), false);
				break;
			case Mode::Added:
				if (component)
				{
					m_Value = *component;
					entity.RemoveComponent<T>();
				}
				else
				{
					WarnComponentMismatch(typeid(T), false);
				}
				break;
			case Mode::Removed:
				if (!component)
					entity.AddComponent<T>(m_Value);
				else
					WarnComponentMismatch(typeid(T), true);
				break;
		}
		ToggleAddedRemoved();
	}

	Mode GetMode() const { return m_Mode; }
	const T& GetValue() const { return m_Value; }

private:
	T m_Value{};
};

template<typename T>
void EditorStack::PushComponent(Entity& entity, T& valueBefore)
{
	Emplace<ComponentState<T>>(entity, valueBefore, ComponentStateMode::Value);
}

template<typename T>
void EditorStack::PushComponent(Entity& entity)
{
	Emplace<ComponentState<T>>(entity);
}

template<typename T>
void EditorStack::PushComponent(Entity& entity, T& value, ComponentStateMode mode)
{
	Emplace<ComponentState<T>>(entity, value, mode);
}

} // namespace Vorna
