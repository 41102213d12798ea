#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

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

// An asset handle as agents write it: the leading base-10 number after optional blanks and one
// sign, text after the digits ignored ("123abc" is 123); a minus sign wraps modulo 2^64 as the
// standard unsigned conversion does. False, `out` untouched, without digits or above 64 bits.
// `consumedAll` tells whether the number was the whole text.
bool ParseAssetHandle(const std::string& text, uint64_t& out, bool* consumedAll = nullptr);

} // namespace SceneToolText

} // namespace Vorna
