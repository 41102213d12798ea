#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The project's policy registry: "PolicyRegistry.yaml" in the project folder (beside the project
// file) maps policy ids, the names users, scenes and scripts use, to descriptor files given
// relative to the Assets folder. Other top-level keys of the file are kept.
namespace Vorna {

inline constexpr std::string_view PolicyRegistryFileName = "PolicyRegistry.yaml";

// The registry file of the active project; empty without one. Any thread.
std::filesystem::path GetPolicyRegistryPath();

// Inserts or replaces the entry `id` -> `descriptorPath` (stored with '/' separators). An updated
// entry keeps its place, a new one is appended; everything else in the file stays. The file is
// replaced through a temporary sibling. False with `error` set, and the file untouched, when
// there is no active project, the id is empty, the file is not readable YAML, its root or its
// "PolicyRegistry" value holds something other than a mapping (rewriting it would lose that), or
// the file cannot be written. Main thread.
bool UpsertPolicyRegistry(const std::string& id, const std::filesystem::path& descriptorPath, std::string& error);

} // namespace Vorna
