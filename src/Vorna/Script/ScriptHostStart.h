#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace Tessel {
class HostInstance;
enum class MessageLevel : int32_t;
} // namespace Tessel

namespace Vorna {

// The managed runtime's messages, under the "Scripting" tag at their own level. Any thread.
void OnTesselMessage(std::string_view message, Tessel::MessageLevel level);
// Managed exceptions, as errors on the editor application log. Any thread.
void OnCSharpException(std::string_view message);

// Starts the managed runtime: Debian's Mono, or a private Mono under `<engineRoot>/Mono` when one is
// there, with Tessel.Managed.dll from `managedDirectory`. A start that fails is shown to the user in
// a dialog and throws std::runtime_error("C# scripting engine failed to initialize"). Start-up thread.
std::unique_ptr<Tessel::HostInstance> StartScriptHost(const std::filesystem::path& engineRoot, const std::filesystem::path& managedDirectory);

} // namespace Vorna
