#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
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

// Two finite numbers separated by white space (x, y); text after the second is ignored. False,
// with `out` untouched, for fewer numbers, commas between them, or a NaN or infinity.
bool ParseVec2(const std::string& text, glm::vec2& out);
// "(x, y)" with each number as FormatFloat writes it.
std::string FormatVec2(const glm::vec2& value);

// Three finite numbers separated by white space (x, y, z); text after the third is ignored.
// False, with `out` untouched, for fewer numbers, commas between them, or a NaN or infinity.
bool ParseVec3(const std::string& text, glm::vec3& out);

// A float in a reply: fixed notation, six decimals (1.5 → "1.500000"), whatever the process locale.
std::string FormatFloat(float value);
// "(x, y, z)" with each number as FormatFloat writes it.
std::string FormatVec3(const glm::vec3& value);

// Four finite numbers separated by white space (r, g, b, a); text after the fourth is ignored.
// False, with `out` untouched, for fewer numbers, commas between them, or a NaN or infinity.
bool ParseVec4(const std::string& text, glm::vec4& out);
// "(r, g, b, a)" with each number as FormatFloat writes it.
std::string FormatVec4(const glm::vec4& value);
// "true" or "false".
inline std::string FormatBool(bool value) { return value ? "true" : "false"; }

// The value forms the component property setters share. Each parses `value` with the agent parsers
// (floats and vectors refuse NaN and infinity; bools take true/1/yes/on/t and false/0/no/off/f),
// stores it into `field` and replies "SUCCESS: Set <name> to <value as stored>"; when the text does
// not parse it leaves `field` as it was and replies "ERROR: Invalid <form> format for <name>", the
// bool and vector replies followed by what was expected.
std::string SetFloatField(std::string_view name, const std::string& value, float& field);
std::string SetIntField(std::string_view name, const std::string& value, int& field);
std::string SetBoolField(std::string_view name, const std::string& value, bool& field);
// `expected` completes the failure reply: "ERROR: Invalid vec3 format for <name>. Expected: <expected>".
std::string SetVec3Field(std::string_view name, const std::string& value, glm::vec3& field, std::string_view expected);
std::string SetVec4Field(std::string_view name, const std::string& value, glm::vec4& field, std::string_view expected);

// Whether `componentName` is the component's short name or its full type name (the short name
// followed by "Component"), compared exactly.
bool IsComponentName(std::string_view componentName, std::string_view shortName);
// "ERROR: Unknown property '<property>" followed by `available`, which begins with the closing quote
// ("' for PointLightComponent. Available: ...").
std::string UnknownProperty(const std::string& property, std::string_view available);

// User text (a tag, a text component's string, a policy name) made safe to put on one line of a
// reply: each control byte is written as \n, \r, \t or \xNN, so a line feed in a name cannot
// forge further lines. Every other byte, double quotes included, stays as it is.
std::string OneLine(std::string_view text);

// An asset handle as agents write it: the leading base-10 number after optional blanks and one
// sign, text after the digits ignored ("123abc" is 123); a minus sign wraps modulo 2^64 as the
// standard unsigned conversion does. False, `out` untouched, without digits or above 64 bits.
// `consumedAll` tells whether the number was the whole text.
bool ParseAssetHandle(const std::string& text, uint64_t& out, bool* consumedAll = nullptr);

} // namespace SceneToolText

} // namespace Vorna
