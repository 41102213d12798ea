#pragma once

#include <filesystem>

namespace Vorna {

// True when the client C# project (the first .csproj in `clientFolder`) compiles exactly the .cs
// files directly in `generatedFolder`, or, without a client project, when there are none. An
// unreadable project is out of sync.
bool IsClientProjectInSync(const std::filesystem::path& clientFolder, const std::filesystem::path& generatedFolder);

} // namespace Vorna
