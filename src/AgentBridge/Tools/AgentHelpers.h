#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"

#include <glm/vec3.hpp>

#include <iosfwd>
#include <string>

namespace Vorna {
class Scene;
}

// What every agent tool shares: reading the text forms of numbers, flags and vectors that agents
// put into arguments, checking a file or asset name, and finding the entity an agent names.
// Numbers are read and written without the process locale, so a German locale never makes "1.5"
// unreadable. The parsers and name checks are pure and run on any thread; ResolveEntity reads a
// scene and belongs on the main thread.
namespace Vorna::AgentHelpers {

// Three finite numbers separated by blanks into x, y, z ("1.5 -2 3e1"); what follows the third is
// ignored. False, `out` untouched, when fewer than three numbers lead the text (commas do not
// separate) or one is out of range, nan or infinite.
bool ParseVec3(const std::string& text, glm::vec3& out);
// One finite float after optional leading blanks; trailing text is ignored ("2.5m" is 2.5). False,
// `out` untouched, for no number, an out-of-range value, nan or infinity.
bool ParseFloat(const std::string& text, float& out);
// One base-10 integer after optional blanks and sign; trailing text is ignored ("4.9" is 4). False,
// `out` untouched, for no digits or a value outside the 32-bit range.
bool ParseInt(const std::string& text, int& out);
// A boolean word with every blank removed and case folded: true, 1, yes, on, t / false, 0, no, off,
// f. False, `out` untouched, for anything else.
bool ParseBool(const std::string& text, bool& out);

// A float as fixed text with six decimals ("1.000000"), the same in every locale.
std::string FormatFixed(float value);

// Json::WriteEscaped on the whole text.
void WriteJsonEscaped(std::ostream& out, const std::string& text);

// The name without surrounding blanks; empty when nothing is left or the name holds a slash, a
// backslash, "..", a colon or a NUL byte, so it can never leave the folder it is meant for.
std::string SanitizeName(const std::string& name);

// The entity an agent named, or the null entity with the whole reply text to return.
struct ResolveEntityResult
{
	Vorna::Entity Entity; // the null entity on failure
	std::string Error;    // empty on success; otherwise the complete reply, listing the scene's entities
};

// The entity whose UUID is `id` in decimal, or, when `id` is not all digits or too large for 64
// bits, whose tag equals `id` exactly. `id` is not trimmed. Main thread.
ResolveEntityResult ResolveEntity(Ref<Scene> scene, const std::string& id);

} // namespace Vorna::AgentHelpers
