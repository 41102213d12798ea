#pragma once

// The runtime side of Tessel: the managed entry points implemented over Mono's embedding API.
// Only this folder's units (and the host's) include this wrapper, so Mono's headers stay out of
// Tessel's public headers.

#include "Tessel/ManagedFunctions.h"

#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

namespace Tessel::MonoRuntime {

// Starts Mono once per process; later calls return the first outcome. False when it did not start.
bool Start(const std::string& libraryDirectory, std::string& error);
bool IsStarted();
// Mono's class library as the runtime would find it: "<dir>/mono/4.5/mscorlib.dll".
bool HasClassLibrary(const std::string& libraryDirectory);
// Loads our managed assembly into the root domain and calls its ManagedHost.Initialize.
bool InitializeManagedHost(const std::string& assemblyPath, std::string& error);
// Fills the entry-point table with the native implementations.
void BindFunctions(ManagedFunctions& functions);

// Attaches the calling thread (once) and makes the current load context's domain its domain.
void EnterRuntime();
// Puts the calling thread in a domain; every switch goes through here so EnterRuntime knows it.
void SetThreadDomain(MonoDomain* domain);

// Reports a managed exception's text through the exception entry.
void ReportException(MonoObject* exception);
// Reports a host-side failure through the message entry at Error.
void ReportError(const std::string& message);

// Type ids: our own numbers, stable for a class until its load context unloads.
TypeId RegisterClass(MonoClass* klass);
MonoClass* LookupClass(TypeId id);
MonoDomain* CurrentDomain();

// Object handles are GC handles (the collector moves objects).
ObjectHandle NewHandle(MonoObject* object);
MonoObject* HandleTarget(ObjectHandle handle);

// Entry-point families, one file each.
void BindAssemblyFunctions(ManagedFunctions& functions);
void BindTypeFunctions(ManagedFunctions& functions);
void BindMemberFunctions(ManagedFunctions& functions);
void BindObjectFunctions(ManagedFunctions& functions);

} // namespace Tessel::MonoRuntime

namespace Tessel::MonoRuntime {

enum class MemberKind : int32_t { Method, Field, Property, Event, Constructor, Attribute };

// Member handles, like type ids, are our own numbers; attribute handles hold a GC handle.
ManagedHandle RegisterMember(MemberKind kind, void* member, MonoClass* owner);
void* LookupMember(MemberKind kind, ManagedHandle handle);

// How a native argument becomes a parameter of a managed call.
struct ParameterForm
{
	MonoType* Type = nullptr;
	int Kind = 0;             // MONO_TYPE_*
	bool IsReference = false; // passed as the object itself
};
ParameterForm FormOf(MonoType* type);

// What a call of a method needs, read from the runtime once per method: each public runtime
// function costs a thread-state transition, which repeated calls should not pay again.
struct MethodCall
{
	MonoMethod* Method = nullptr;
	bool IsStatic = false;
	bool IsVirtual = false;
	std::vector<ParameterForm> Parameters;
	MonoType* ReturnType = nullptr;
};
// The method handle a call by name found on the class before (-1: none found), or nullopt when
// the class was not asked for that name and parameter count yet. Forgotten when a context unloads.
std::optional<ManagedHandle> FindNamedMethod(MonoClass* klass, std::string_view name, int32_t parameterCount);
void RememberNamedMethod(MonoClass* klass, std::string_view name, int32_t parameterCount, ManagedHandle method);
// The call record of a method handle, made at its first call; null for a handle of no method or
// of an unloaded context. Valid until the method's context unloads.
const MethodCall* LookupMethodCall(ManagedHandle handle);

// Load contexts are application domains; id 0 is the root domain. A base directory, when given,
// is where the domain resolves the references of its assemblies.
int32_t CreateContext(const std::string& name, const std::string& baseDirectory);
MonoDomain* ContextDomain(int32_t contextId);
// Unloads the domain and retires every type id and member handle that named its classes.
void UnloadContext(int32_t contextId);
// Records which context loaded an image, so its classes retire with the context.
void NoteImageContext(const void* image, int32_t contextId);

} // namespace Tessel::MonoRuntime


namespace Tessel::MonoRuntime {

// Writes a boxed managed value into native storage: a bool as a 32-bit word, a text as a new
// String, an array as a new Array block, an object as a new handle, a struct as its bytes.
void WriteResult(MonoType* type, MonoObject* value, void* storage);
std::vector<ManagedHandle> MemberAttributeHandles(MonoCustomAttrInfo* info, MonoClass* owner);

} // namespace Tessel::MonoRuntime
