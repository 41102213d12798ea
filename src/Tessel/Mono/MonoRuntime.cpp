#include "Tessel/Mono/MonoRuntime.h"

#include "Tessel/Assert.h"
#include "Tessel/HostEntries.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tessel::MonoRuntime {

namespace {

struct TypeRecord
{
	MonoClass* Class = nullptr;
	int32_t ContextId = 0;
};

struct MemberRecord
{
	void* Member = nullptr;
	int32_t ContextId = 0;
	std::unique_ptr<MethodCall> Call; // methods only, made at the first call by handle
};

struct ContextRecord
{
	MonoDomain* Domain = nullptr;
	std::string Name;
};

// Registries are touched from any thread that runs managed code (a network thread may ask for a
// type), so one mutex guards them; they are small and never on a per-frame path.
std::mutex s_RegistryMutex;
std::vector<TypeRecord> s_Types(1); // id 0 is never handed out
std::unordered_map<MonoClass*, TypeId> s_TypeIds;
std::vector<MemberRecord> s_Members[6];
std::vector<ContextRecord> s_Contexts(1);
std::unordered_map<const void*, int32_t> s_ImageContexts;
int32_t s_CurrentContext = 0;
// The current context's domain, read on every call without the registry's lock.
std::atomic<MonoDomain*> s_CurrentDomain = nullptr;

// Methods found by name, per class, name and parameter count.
struct NamedMethod
{
	MonoClass* Class = nullptr;
	int32_t ParameterCount = 0;
	std::string Name;
	bool operator==(const NamedMethod&) const = default;
};
struct NamedMethodHash
{
	size_t operator()(const NamedMethod& key) const
	{
		return std::hash<std::string>()(key.Name) ^ (std::hash<const void*>()(key.Class) * 31) ^ static_cast<size_t>(key.ParameterCount);
	}
};
std::unordered_map<NamedMethod, ManagedHandle, NamedMethodHash> s_NamedMethods;

bool s_Started = false;
bool s_StartSucceeded = false;
MonoDomain* s_RootDomain = nullptr;

// Detaches a thread we attached when it ends, so the runtime never scans a dead stack.
struct ThreadAttachment
{
	bool Attached = false;
	~ThreadAttachment()
	{
		if (Attached)
			if (MonoThread* thread = mono_thread_current())
				mono_thread_detach(thread);
	}
};
thread_local ThreadAttachment t_Attachment;
thread_local bool t_KnownToRuntime = false;
thread_local MonoDomain* t_Domain = nullptr; // the domain this thread was last put in

int32_t ContextOfClass(MonoClass* klass)
{
	MonoImage* image = mono_class_get_image(klass);
	if (image == mono_get_corlib())
		return 0;
	auto found = s_ImageContexts.find(image);
	return found != s_ImageContexts.end() ? found->second : s_CurrentContext;
}

} // namespace

bool HasClassLibrary(const std::string& libraryDirectory)
{
	if (libraryDirectory.empty() && !mono_assembly_getrootdir())
		mono_set_dirs(nullptr, nullptr); // the installed runtime's own folders
	const char* installed = mono_assembly_getrootdir();
	const std::filesystem::path root = libraryDirectory.empty() ? std::filesystem::path(installed ? installed : "") : std::filesystem::path(libraryDirectory);
	std::error_code error;
	return std::filesystem::is_regular_file(root / "mono" / "4.5" / "mscorlib.dll", error);
}

bool Start(const std::string& libraryDirectory, std::string& error)
{
	if (s_Started)
	{
		if (!s_StartSucceeded)
			error = "The Mono runtime failed to start earlier in this process";
		return s_StartSucceeded;
	}
	s_Started = true;
	if (!libraryDirectory.empty())
		mono_set_dirs(libraryDirectory.c_str(), nullptr);
	// The crash reporter's handlers were installed first; Mono passes native faults on to them.
	mono_set_signal_chaining(true);
	mono_set_crash_chaining(true);
	mono_config_parse(nullptr);
	s_RootDomain = mono_jit_init_version("Tessel", "v4.0.30319");
	if (!s_RootDomain)
	{
		error = "Failed to start the Mono runtime";
		return false;
	}
	s_Contexts[0].Domain = s_RootDomain;
	s_CurrentDomain = s_RootDomain;
	s_Contexts[0].Name = "Root";
	t_KnownToRuntime = true; // the start-up thread is the runtime's own
	s_StartSucceeded = true;
	return true;
}

bool IsStarted()
{
	return s_StartSucceeded;
}

namespace {

// Managed code names a type to native calls by our type id; it asks for the id of a System.Type here.
TypeId TypeIdOfReflectionType(MonoReflectionType* type)
{
	return type ? RegisterClass(mono_class_from_mono_type(mono_reflection_type_get_type(type))) : -1;
}

} // namespace

bool InitializeManagedHost(const std::string& assemblyPath, std::string& error)
{
	EnterRuntime();
	mono_add_internal_call("Tessel.Managed.NativeType::GetTypeId", reinterpret_cast<const void*>(&TypeIdOfReflectionType));
	MonoAssembly* assembly = mono_domain_assembly_open(s_RootDomain, assemblyPath.c_str());
	if (!assembly)
	{
		error = "Failed to load Tessel.Managed.dll";
		return false;
	}
	MonoImage* image = mono_assembly_get_image(assembly);
	MonoClass* hostClass = mono_class_from_name(image, "Tessel.Managed", "ManagedHost");
	MonoMethod* initialize = hostClass ? mono_class_get_method_from_name(hostClass, "Initialize", 2) : nullptr;
	TESSEL_VERIFY(initialize != nullptr);

	void* messageEntry = reinterpret_cast<void*>(&HostEntries::MessageEntry);
	void* exceptionEntry = reinterpret_cast<void*>(&HostEntries::ExceptionEntry);
	void* args[] = { &messageEntry, &exceptionEntry };
	MonoObject* exception = nullptr;
	mono_runtime_invoke(initialize, nullptr, args, &exception);
	if (exception)
	{
		ReportException(exception);
		error = "Tessel.Managed's Initialize failed";
		return false;
	}
	return true;
}

void BindFunctions(ManagedFunctions& functions)
{
	BindAssemblyFunctions(functions);
	BindTypeFunctions(functions);
	BindMemberFunctions(functions);
	BindObjectFunctions(functions);
	functions.RunMSBuildFptr = [](String, Bool32, Bool32* result) {
		// Solutions are built by the script builder's own process, never in the runtime.
		if (result)
			*result = 0;
	};
	functions.CollectGarbageFptr = [](int32_t generation) {
		EnterRuntime();
		mono_gc_collect(generation < 0 ? mono_gc_max_generation() : generation);
	};
	functions.WaitForPendingFinalizersFptr = [] {
		EnterRuntime();
		mono_gc_invoke_finalizers();
	};
}

void EnterRuntime()
{
	if (!t_KnownToRuntime)
	{
		mono_thread_attach(s_RootDomain);
		t_KnownToRuntime = true;
		t_Attachment.Attached = true;
	}
	// Calls stay in one domain almost always; only a change costs the runtime's own check.
	MonoDomain* domain = s_CurrentDomain.load(std::memory_order_acquire);
	if (t_Domain == domain && domain)
		return;
	if (mono_domain_get() != domain)
		SetThreadDomain(domain);
	t_Domain = domain;
}

void SetThreadDomain(MonoDomain* domain)
{
	mono_domain_set(domain, false);
	t_Domain = domain;
}

void ReportException(MonoObject* exception)
{
	// Through an ordinary invoke: the runtime's own mono_object_to_string aborts the process (a
	// thread-state assertion) for an exception thrown in a method with parameters, as every update
	// method has.
	MonoObject* nested = nullptr;
	MonoMethod* toString = mono_object_get_virtual_method(exception, mono_class_get_method_from_name(mono_get_object_class(), "ToString", 0));
	MonoString* text = toString ? reinterpret_cast<MonoString*>(mono_runtime_invoke(toString, exception, nullptr, &nested)) : nullptr;
	if (!text || nested)
	{
		MonoClass* klass = mono_object_get_class(exception);
		HostEntries::ReportException(std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass));
		return;
	}
	char* utf8 = mono_string_to_utf8(text);
	HostEntries::ReportException(utf8 ? utf8 : "");
	mono_free(utf8);
}

void ReportError(const std::string& message)
{
	HostEntries::ReportHostMessage(message);
}

TypeId RegisterClass(MonoClass* klass)
{
	if (!klass)
		return -1;
	std::lock_guard lock(s_RegistryMutex);
	auto [found, inserted] = s_TypeIds.try_emplace(klass, static_cast<TypeId>(s_Types.size()));
	if (inserted)
		s_Types.push_back({ klass, ContextOfClass(klass) });
	return found->second;
}

MonoClass* LookupClass(TypeId id)
{
	EnterRuntime();
	std::lock_guard lock(s_RegistryMutex);
	if (id <= 0 || static_cast<size_t>(id) >= s_Types.size())
		return nullptr;
	return s_Types[id].Class;
}

ManagedHandle RegisterMember(MemberKind kind, void* member, MonoClass* owner)
{
	std::lock_guard lock(s_RegistryMutex);
	auto& records = s_Members[static_cast<int>(kind)];
	records.push_back({ member, owner ? ContextOfClass(owner) : s_CurrentContext });
	return static_cast<ManagedHandle>(records.size() - 1);
}

void* LookupMember(MemberKind kind, ManagedHandle handle)
{
	EnterRuntime();
	std::lock_guard lock(s_RegistryMutex);
	auto& records = s_Members[static_cast<int>(kind)];
	if (handle < 0 || static_cast<size_t>(handle) >= records.size())
		return nullptr;
	return records[handle].Member;
}

MonoDomain* CurrentDomain()
{
	return s_CurrentDomain.load(std::memory_order_acquire);
}

ParameterForm FormOf(MonoType* type)
{
	return { type, mono_type_get_type(type), static_cast<bool>(mono_type_is_reference(type)) };
}

std::optional<ManagedHandle> FindNamedMethod(MonoClass* klass, std::string_view name, int32_t parameterCount)
{
	std::lock_guard lock(s_RegistryMutex);
	auto found = s_NamedMethods.find(NamedMethod { klass, parameterCount, std::string(name) });
	return found != s_NamedMethods.end() ? std::optional(found->second) : std::nullopt;
}

void RememberNamedMethod(MonoClass* klass, std::string_view name, int32_t parameterCount, ManagedHandle method)
{
	std::lock_guard lock(s_RegistryMutex);
	s_NamedMethods[NamedMethod { klass, parameterCount, std::string(name) }] = method;
}

const MethodCall* LookupMethodCall(ManagedHandle handle)
{
	std::lock_guard lock(s_RegistryMutex);
	auto& records = s_Members[static_cast<int>(MemberKind::Method)];
	if (handle < 0 || static_cast<size_t>(handle) >= records.size() || !records[handle].Member)
		return nullptr;
	MemberRecord& record = records[handle];
	if (!record.Call)
	{
		auto call = std::make_unique<MethodCall>();
		call->Method = static_cast<MonoMethod*>(record.Member);
		uint32_t implFlags = 0;
		const uint32_t flags = mono_method_get_flags(call->Method, &implFlags);
		call->IsStatic = (flags & MONO_METHOD_ATTR_STATIC) != 0;
		call->IsVirtual = (flags & MONO_METHOD_ATTR_VIRTUAL) != 0;
		MonoMethodSignature* signature = mono_method_signature(call->Method);
		void* iterator = nullptr;
		while (MonoType* parameter = mono_signature_get_params(signature, &iterator))
			call->Parameters.push_back(FormOf(parameter));
		call->ReturnType = mono_signature_get_return_type(signature);
		record.Call = std::move(call);
	}
	return record.Call.get();
}

ObjectHandle NewHandle(MonoObject* object)
{
	if (!object)
		return nullptr;
	return reinterpret_cast<ObjectHandle>(static_cast<uintptr_t>(mono_gchandle_new(object, false)));
}

MonoObject* HandleTarget(ObjectHandle handle)
{
	if (!handle)
		return nullptr;
	return mono_gchandle_get_target(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
}

int32_t CreateContext(const std::string& name, const std::string& baseDirectory)
{
	EnterRuntime();
	MonoDomain* domain = mono_domain_create_appdomain(const_cast<char*>(name.c_str()), nullptr);
	if (!domain)
		return -1;
	if (!baseDirectory.empty())
		mono_domain_set_config(domain, baseDirectory.c_str(), "");
	int32_t id = 0;
	{
		std::lock_guard lock(s_RegistryMutex);
		id = static_cast<int32_t>(s_Contexts.size());
		s_Contexts.push_back({ domain, name });
		s_CurrentContext = id;
		s_CurrentDomain = domain;
	}
	SetThreadDomain(domain);
	return id;
}

MonoDomain* ContextDomain(int32_t contextId)
{
	std::lock_guard lock(s_RegistryMutex);
	if (contextId < 0 || static_cast<size_t>(contextId) >= s_Contexts.size())
		return nullptr;
	return s_Contexts[contextId].Domain;
}

void UnloadContext(int32_t contextId)
{
	EnterRuntime();
	MonoDomain* domain = nullptr;
	{
		std::lock_guard lock(s_RegistryMutex);
		if (contextId <= 0 || static_cast<size_t>(contextId) >= s_Contexts.size() || !s_Contexts[contextId].Domain)
			return;
		domain = std::exchange(s_Contexts[contextId].Domain, nullptr);
		// Retire every id that named a class of this domain: its images may be closed with it.
		for (TypeId id = 1; id < static_cast<TypeId>(s_Types.size()); ++id)
		{
			if (s_Types[id].ContextId == contextId && s_Types[id].Class)
			{
				s_TypeIds.erase(s_Types[id].Class);
				s_Types[id].Class = nullptr;
			}
		}
		for (int kind = 0; kind < 6; ++kind)
			for (MemberRecord& record : s_Members[kind])
				if (record.ContextId == contextId)
				{
					if (kind == static_cast<int>(MemberKind::Attribute) && record.Member)
						mono_gchandle_free(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.Member)));
					record.Member = nullptr;
					record.Call.reset();
				}
		std::erase_if(s_ImageContexts, [contextId](const auto& entry) { return entry.second == contextId; });
		// Class addresses of the unloaded domain may be reused by the next one's classes.
		s_NamedMethods.clear();
		if (s_CurrentContext == contextId)
		{
			s_CurrentContext = 0;
			s_CurrentDomain = s_RootDomain;
		}
	}
	SetThreadDomain(s_RootDomain);
	mono_domain_unload(domain);
}

void NoteImageContext(const void* image, int32_t contextId)
{
	std::lock_guard lock(s_RegistryMutex);
	s_ImageContexts[image] = contextId;
}

} // namespace Tessel::MonoRuntime
