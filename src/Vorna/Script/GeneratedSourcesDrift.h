#pragma once

#include <filesystem>
#include <optional>

namespace Vorna {

// True when the client C# project (the first .csproj in `clientFolder`) compiles exactly the .cs
// files directly in `generatedFolder`, or, without a client project, when there are none. An
// unreadable project is out of sync.
// The first .csproj in the folder, if any.
std::optional<std::filesystem::path> FindClientProject(const std::filesystem::path& clientFolder);

bool IsClientProjectInSync(const std::filesystem::path& clientFolder, const std::filesystem::path& generatedFolder);

} // namespace Vorna
