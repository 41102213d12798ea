#pragma once

#include "Vorna/Editor/ComponentState.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptStorage.h"

#include <optional>

namespace Vorna {

// The record of a ScriptComponent added or removed, holding the entity's script field values as
// well: removing the component makes the scene drop the entity's field storage, so a record of the
// component alone would bring the script back with its fields at their defaults. Each Apply that
// removes the component keeps the storage first; each Apply that adds it back restores the storage
// kept. Live script objects are never kept, only the stored values.
class ScriptComponentState : public ComponentState<ScriptComponent>
{
public:
	// The caller is about to remove the component (mode Removed): the entity's field storage is
	// kept now, while the scene still holds it.
	ScriptComponentState(Entity& entity, ScriptComponent& value, Mode mode);

	void Apply() override;

	// The field values the record holds for its entity; null when it holds none.
	const EntityScriptStorage* GetKeptStorage();

private:
	std::optional<EntityScriptStorage> m_KeptStorage; // the record's own entity's values, unbound
};

} // namespace Vorna
