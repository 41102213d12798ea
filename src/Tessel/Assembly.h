#pragma once

#include "Tessel/StableVector.h"
#include "Tessel/Type.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tessel {

class HostInstance;

// One internal call as the managed side receives it: the key "Class+Method, Assembly" and the
// native function managed code reaches under it.
struct InternalCall
{
	const char* Name = nullptr;
	void* NativeFunctionPtr = nullptr;
};
static_assert(sizeof(InternalCall) == 16, "internal-call records are two pointers, uploaded as one array");

// One loaded assembly: its id, load status, name, types and internal-call table. Main thread.
class ManagedAssembly
{
public:
	// Appends one internal call for managed class.method; a null function is fatal. A raw call
	// runs without the runtime's thread transition: it must neither block nor call managed code.
	void AddInternalCall(std::string_view className, std::string_view methodName, void* function, bool raw = false);
	// Hands every call added so far to the managed side in one pass (again, for calls sent before).
	void UploadInternalCalls();
	// The calls added so far, in order.
	const std::vector<InternalCall>& GetInternalCalls() const { return m_InternalCalls; }

	// The type of that full name in the process-wide cache (of any assembly), or the null type.
	Type& GetType(std::string_view fullName) const;
	// This assembly's own type of that name or id, or the null type.
	Type& GetLocalType(std::string_view fullName) const;
	Type& GetLocalType(int32_t typeId) const;

	const std::vector<Type*>& GetTypes() const { return m_Types; }
	const std::vector<Type>& GetLocalTypes() const { return m_LocalTypes; }

	HostInstance* m_OwnerHost = nullptr;
	int32_t m_AssemblyId = -1;
	int32_t m_OwnerContextId = 0;
	// 0 once loaded; a managed-side failure code otherwise (5 until the load result is stored).
	int32_t m_LoadStatus = 5;
	std::string m_Name;

private:
	friend class AssemblyLoadContext;

	// A deque keeps every key's characters in place while more are added.
	std::deque<std::string> m_InternalCallNames;
	std::vector<InternalCall> m_InternalCalls;
	std::vector<bool> m_InternalCallIsRaw; // parallel to m_InternalCalls
	std::vector<Type*> m_Types;
	std::vector<Type> m_LocalTypes;
	std::unordered_map<std::string, Type*> m_LocalTypesByName;
	std::unordered_map<int32_t, Type*> m_LocalTypesById;
};

// A named load context and the records of the assemblies loaded into it. Main thread.
class AssemblyLoadContext
{
public:
	AssemblyLoadContext() = default;
	AssemblyLoadContext(AssemblyLoadContext&&) noexcept = default;
	AssemblyLoadContext& operator=(AssemblyLoadContext&&) noexcept = default;

	// Loads an assembly file; check the record's m_LoadStatus.
	ManagedAssembly& LoadAssembly(std::string_view filePath);
	// Loads an assembly image from memory (copied); its record has no local types.
	ManagedAssembly& LoadAssemblyFromMemory(const std::byte* data, int64_t length);

	int32_t GetContextId() const { return m_ContextId; }
	const StableVector<ManagedAssembly>& GetLoadedAssemblies() const { return m_LoadedAssemblies; }

private:
	friend class HostInstance;

	int32_t m_ContextId = -1;
	StableVector<ManagedAssembly> m_LoadedAssemblies;
	HostInstance* m_OwnerHost = nullptr;
};

// Registers a call in the runtime's raw form: no GC transition around it, so the function must
// not block or call back into managed code. For the cheapest hot calls; main thread.
void AddRawInternalCall(std::string_view className, std::string_view methodName, void* function);

} // namespace Tessel
