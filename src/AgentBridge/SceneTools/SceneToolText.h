#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace Vorna {

class Scene;

// What every back end of the agent scene tools shares: finding the entity an agent names, reading
// the text forms of values, and writing values into replies. Main thread (entities are read).
namespace SceneToolText {

// The status every back end answers first when it has no scene to work on.
inline const std::string NoActiveScene = "ERROR: No active scene";

// The entity that `reference` names, or the null entity with the complete reply in `Error`.
struct ResolvedEntity
{
	Vorna::Entity Entity;
	std::string Error; // empty on success
};

// Digits only name an entity by UUID (never by tag, unless too long for 64 bits); any other text
// names it by its exact tag. The reply of a failure lists some of the scene's entities so the agent
// can pick one.
ResolvedEntity ResolveEntity(const Ref<Scene>& scene, const std::string& reference);
// One line naming up to 20 tagged entities with their UUIDs; "" without a scene.
std::string FormatEntityList(const Ref<Scene>& scene);

// Three finite numbers separated by white space (x, y, z); text after the third is ignored.
// False, with `out` untouched, for fewer numbers, commas between them, or a NaN or infinity.
bool ParseVec3(const std::string& text, glm::vec3& out);

// A float in a reply: fixed notation, six decimals (1.5 → "1.500000").
std::string FormatFloat(float value);
// "(x, y, z)" with each number as FormatFloat writes it.
std::string FormatVec3(const glm::vec3& value);

// User text (a tag, a text component's string, a policy name) made safe to put on one line of a
// reply: each control byte is written as \n, \r, \t or \xNN, so a line feed in a name cannot
// forge further lines. Every other byte, double quotes included, stays as it is.
std::string OneLine(std::string_view text);

} // namespace SceneToolText

} // namespace Vorna
