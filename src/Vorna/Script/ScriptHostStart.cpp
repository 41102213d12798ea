#include "Vorna/Script/ScriptHostStart.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Platform.h"

#include "Tessel/HostInstance.h"
#include "Tessel/HostSettings.h"

#include <fmt/format.h>
#include <spdlog/logger.h>

#include <stdexcept>
#include <string>

namespace Vorna {

namespace {

constexpr const char* s_FailureTitle = "Pindo Engine - C# Scripting Engine Initialization Failure";

// A private runtime ships its class library as <root>/Mono/lib/mono/4.5/mscorlib.dll.
std::string PrivateRuntimeLibraryDirectory(const std::filesystem::path& engineRoot)
{
	const std::filesystem::path library = engineRoot / "Mono" / "lib";
	std::error_code error;
	return std::filesystem::exists(library / "mono" / "4.5" / "mscorlib.dll", error) ? library.string() : std::string();
}

std::string FailureText(Tessel::HostInitStatus status, const std::filesystem::path& managedDirectory)
{
	switch (status)
	{
		case Tessel::HostInitStatus::ManagedAssemblyMissing: return fmt::format("Could not find Tessel.Managed.dll in directory {}", managedDirectory.string());
		case Tessel::HostInitStatus::ManagedInitFailed: return "Failed to initialize Tessel.Managed";
		case Tessel::HostInitStatus::HostResolverMissing: return "Pindo Engine requires Mono (Debian packages mono-runtime and mono-devel) to run and build C# scripts.";
		default: return {};
	}
}

} // namespace

void OnTesselMessage(std::string_view message, Tessel::MessageLevel level)
{
	switch (level)
	{
		case Tessel::MessageLevel::Trace: VN_CORE_TRACE_TAG("Scripting", "{}", message); break;
		case Tessel::MessageLevel::Info: VN_CORE_INFO_TAG("Scripting", "{}", message); break;
		case Tessel::MessageLevel::Warning: VN_CORE_WARN_TAG("Scripting", "{}", message); break;
		case Tessel::MessageLevel::Error: VN_CORE_ERROR_TAG("Scripting", "{}", message); break;
		default: break;
	}
}

void OnCSharpException(std::string_view message)
{
	if (const auto& logger = Log::GetEditorAppLogger())
		logger->error("C# Exception: {}", message);
}

std::unique_ptr<Tessel::HostInstance> StartScriptHost(const std::filesystem::path& engineRoot, const std::filesystem::path& managedDirectory)
{
	auto host = std::make_unique<Tessel::HostInstance>();
	Tessel::HostSettings settings;
	settings.ManagedDirectory = managedDirectory.string();
	settings.RuntimeLibraryDirectory = PrivateRuntimeLibraryDirectory(engineRoot);
	settings.MessageCallback = &OnTesselMessage;
	settings.MessageFilter = Tessel::MessageLevel::All;
	settings.ExceptionCallback = &OnCSharpException;
	const Tessel::HostInitStatus status = host->Initialize(std::move(settings));
	if (status == Tessel::HostInitStatus::Success)
		return host;

	if (const std::string text = FailureText(status, managedDirectory); !text.empty())
		Platform::ShowMessageDialog(s_FailureTitle, text, MessageDialogType::Error);
	throw std::runtime_error("C# scripting engine failed to initialize");
}

} // namespace Vorna
