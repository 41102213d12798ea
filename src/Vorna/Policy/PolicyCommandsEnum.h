#pragma once

#include "Vorna/Core/Ref.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

class Project;

// Reads a policy descriptor's name ("id", else the file's stem without "policy_descriptor.") and
// the command names of the first "command" block of "observation"/"primary", and writes their
// enumeration through WritePolicyCommandsEnum. False with `error` set when the project is null,
// the descriptor is missing, it names no commands, or the writer fails. Main thread.
bool EmitCommandsEnumFromDescriptor(const Ref<Project>& project, const std::filesystem::path& descriptorPath, std::string& error);

// Writes "<Name>Commands.cs" into the project's generated-scripts folder: one member per command
// valued 1, 2, 3 in order (the policy runtime's numbering). Rewritten only when its text changes.
// When the engine's script core ships the same type, a project copy is removed instead and nothing
// is written. Commands that are not C# identifiers are left out (logged); an enumeration name that
// is not one fails. An empty list writes nothing and succeeds. False with `error` set on a null
// project, a refused name or a write failure. Main thread.
bool WritePolicyCommandsEnum(const Ref<Project>& project, std::string_view policyName, const std::vector<std::string>& commands, std::string& error);

} // namespace Vorna
