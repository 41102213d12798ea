#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Policy/GeneratedEnum.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorna {

class Project;

// One policy slot as the generated enumeration names it: (slot name, slot id).
using PolicyIdEntry = std::pair<std::string, uint32_t>;

// Writes the C# enumeration "<Scene>PolicyIds" of a scene's policy slots into the project's
// generated-scripts folder (Assets/Scripts/Source/Generated), one member per slot name valued with
// its id; the first id wins when a name repeats (a different id is logged). The file is rewritten
// only when its text changes. Names that are not C# identifiers (or are keywords) would break or
// alter the generated source, so they are left out with an error log; line breaks are taken out of
// the scene name where it stands in a comment. An empty list writes nothing. False with `error`
// set when the project is null, the enumeration's name is not an identifier (a scene name starting
// with a digit), the folder cannot be created or the file cannot be written. Main thread.
bool WriteScenePolicyIdsEnum(const Ref<Project>& project, std::string_view sceneName, const std::vector<PolicyIdEntry>& slots, std::string& error);

} // namespace Vorna
