#include "Tessel/HostInstance.h"

#include "Tessel/Assembly.h"
#include "Tessel/Assert.h"
#include "Tessel/HostEntries.h"
#include "Tessel/ManagedFunctions.h"
#include "Tessel/Mono/MonoRuntime.h"

#include <cstdio>
#include <filesystem>

namespace Tessel {

ManagedFunctions s_ManagedFunctions;

void DefaultMessageCallback(std::string_view message, MessageLevel level)
{
	const char* name = "";
	switch (level)
	{
	case MessageLevel::Trace: name = "Trace"; break;
	case MessageLevel::Info: name = "Info"; break;
	case MessageLevel::Warning: name = "Warn"; break;
	case MessageLevel::Error: name = "Error"; break;
	default: break;
	}
	std::printf("[Tessel](%s): %.*s\n", name, static_cast<int>(message.size()), message.data());
	std::fflush(stdout);
}

HostInitStatus HostInstance::Initialize(HostSettings settings)
{
	TESSEL_VERIFY(!m_Initialized);
	m_Initialized = true;

	m_Settings = std::move(settings);
	if (!m_Settings.MessageCallback)
		m_Settings.MessageCallback = &DefaultMessageCallback;
	HostEntries::InstallMessageCallback(m_Settings.MessageCallback, m_Settings.MessageFilter);

	// Mono aborts the process when its class library is missing, so look before starting it.
	if (!MonoRuntime::IsStarted() && !MonoRuntime::HasClassLibrary(m_Settings.RuntimeLibraryDirectory))
		return HostInitStatus::HostResolverMissing;

	m_ManagedAssemblyPath = (std::filesystem::path(m_Settings.ManagedDirectory) / "Tessel.Managed.dll").string();
	std::error_code error;
	if (!std::filesystem::exists(m_ManagedAssemblyPath, error))
	{
		HostEntries::ReportHostMessage("Failed to find Tessel.Managed.dll");
		return HostInitStatus::ManagedAssemblyMissing;
	}
	return InitializeTesselManaged() ? HostInitStatus::Success : HostInitStatus::ManagedInitFailed;
}

bool HostInstance::InitializeTesselManaged()
{
	std::string error;
	if (!MonoRuntime::Start(m_Settings.RuntimeLibraryDirectory, error))
	{
		HostEntries::ReportHostMessage(error);
		return false;
	}
	MonoRuntime::BindFunctions(s_ManagedFunctions);
	// Exceptions while our host starts go to the message callback; later ones to the exception callback.
	HostEntries::InstallExceptionCallback(nullptr);
	if (!MonoRuntime::InitializeManagedHost(m_ManagedAssemblyPath, error))
	{
		HostEntries::ReportHostMessage(error);
		return false;
	}
	HostEntries::InstallExceptionCallback(m_Settings.ExceptionCallback);
	return true;
}

void HostInstance::Shutdown()
{
	// The runtime cannot restart in this process, so it stays loaded; contexts were unloaded by their owners.
}

AssemblyLoadContext HostInstance::CreateAssemblyLoadContext(std::string_view name)
{
	return CreateAssemblyLoadContext(name, {});
}

AssemblyLoadContext HostInstance::CreateAssemblyLoadContext(std::string_view name, std::string_view baseDirectory)
{
	String nameString = String::New(name);
	String directoryString = String::New(baseDirectory);
	AssemblyLoadContext context;
	context.m_ContextId = s_ManagedFunctions.CreateAssemblyLoadContextFptr(nameString, directoryString);
	context.m_OwnerHost = this;
	String::Free(nameString);
	String::Free(directoryString);
	return context;
}

void HostInstance::UnloadAssemblyLoadContext(AssemblyLoadContext& context)
{
	s_ManagedFunctions.UnloadAssemblyLoadContextFptr(context.m_ContextId);
	context.m_ContextId = -1;
	context.m_LoadedAssemblies.Clear();
}

} // namespace Tessel
