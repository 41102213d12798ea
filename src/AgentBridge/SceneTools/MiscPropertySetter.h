#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// Sets one property of an entity's Camera, SpriteRenderer, Tag or Text component (named with or without "Component") from an
// agent's text. Replies "SUCCESS: ..." or "ERROR: ..."; an error changes nothing. Main thread.
class MiscPropertySetter
{
public:
	// Each success is one undo step. Only stored parameters change: a camera's matrices follow at
	// its next viewport update, text geometry at its next draw.
	static std::string SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& componentType, const std::string& property, const std::string& value);
};

} // namespace Vorna
