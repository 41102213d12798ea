#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// Sets one field of an entity's script from an agent's text, in the field's own type. Replies
// "SUCCESS: ..." or "ERROR: ..."; an error changes nothing. Script fields are not recorded for
// undo. Main thread.
class ScriptPropertySetter
{
public:
	static std::string SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& property, const std::string& value);
};

} // namespace Vorna
