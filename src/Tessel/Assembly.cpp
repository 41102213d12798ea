#include "Tessel/Assembly.h"

#include "Tessel/Assert.h"
#include "Tessel/ManagedFunctions.h"
#include "Tessel/TypeCache.h"

namespace Tessel {

namespace {

std::string TakeString(String string)
{
	std::string text = string;
	String::Free(string);
	return text;
}

std::vector<TypeId> FetchTypeIds(int32_t contextId, int32_t assemblyId)
{
	int32_t count = 0;
	s_ManagedFunctions.GetAssemblyTypesFptr(contextId, assemblyId, nullptr, &count);
	std::vector<TypeId> ids(static_cast<size_t>(count), 0);
	if (count > 0)
		s_ManagedFunctions.GetAssemblyTypesFptr(contextId, assemblyId, ids.data(), &count);
	return ids;
}

} // namespace

ManagedAssembly& AssemblyLoadContext::LoadAssembly(std::string_view filePath)
{
	String path = String::New(filePath);
	ManagedAssembly& assembly = m_LoadedAssemblies.EmplaceBack().second;
	assembly.m_OwnerHost = m_OwnerHost;
	assembly.m_AssemblyId = s_ManagedFunctions.LoadAssemblyFptr(m_ContextId, path);
	assembly.m_OwnerContextId = m_ContextId;
	assembly.m_LoadStatus = s_ManagedFunctions.GetLastLoadStatusFptr();
	if (assembly.m_LoadStatus == 0)
	{
		assembly.m_Name = TakeString(s_ManagedFunctions.GetAssemblyNameFptr(m_ContextId, assembly.m_AssemblyId));
		const std::vector<TypeId> ids = FetchTypeIds(m_ContextId, assembly.m_AssemblyId);
		// Reserved up front: the maps point into m_LocalTypes, which must not move while it fills.
		assembly.m_LocalTypes.reserve(ids.size());
		assembly.m_LocalTypesById.reserve(ids.size());
		assembly.m_LocalTypesByName.reserve(ids.size());
		for (TypeId id : ids)
		{
			assembly.m_Types.push_back(TypeCache::Get().CacheType(Type(id)));
			Type& local = assembly.m_LocalTypes.emplace_back(id);
			assembly.m_LocalTypesById[id] = &local;
			assembly.m_LocalTypesByName[TakeString(local.GetFullName())] = &local;
		}
	}
	String::Free(path);
	return assembly;
}

ManagedAssembly& AssemblyLoadContext::LoadAssemblyFromMemory(const std::byte* data, int64_t length)
{
	ManagedAssembly& assembly = m_LoadedAssemblies.EmplaceBack().second;
	assembly.m_OwnerHost = m_OwnerHost;
	assembly.m_AssemblyId = s_ManagedFunctions.LoadAssemblyFromMemoryFptr(m_ContextId, data, length);
	assembly.m_LoadStatus = s_ManagedFunctions.GetLastLoadStatusFptr();
	if (assembly.m_LoadStatus == 0)
	{
		assembly.m_Name = TakeString(s_ManagedFunctions.GetAssemblyNameFptr(m_ContextId, assembly.m_AssemblyId));
		for (TypeId id : FetchTypeIds(m_ContextId, assembly.m_AssemblyId))
			assembly.m_Types.push_back(TypeCache::Get().CacheType(Type(id)));
	}
	return assembly;
}

void ManagedAssembly::AddInternalCall(std::string_view className, std::string_view methodName, void* InFunctionPtr, bool raw)
{
	TESSEL_VERIFY(InFunctionPtr != nullptr);
	std::string& key = m_InternalCallNames.emplace_back();
	key.append(className).append("+").append(methodName).append(", ").append(m_Name);
	m_InternalCalls.push_back({ key.c_str(), InFunctionPtr });
	m_InternalCallIsRaw.push_back(raw);
}

void ManagedAssembly::UploadInternalCalls()
{
	std::vector<InternalCall> ordinary;
	ordinary.reserve(m_InternalCalls.size());
	for (size_t index = 0; index < m_InternalCalls.size(); ++index)
	{
		if (!m_InternalCallIsRaw[index])
		{
			ordinary.push_back(m_InternalCalls[index]);
			continue;
		}
		// The key is "Class+Method, Assembly"; the raw form takes class and method alone.
		const std::string_view key = m_InternalCalls[index].Name;
		const size_t plus = key.find('+');
		const size_t comma = key.find(", ", plus);
		AddRawInternalCall(key.substr(0, plus), key.substr(plus + 1, comma - plus - 1), m_InternalCalls[index].NativeFunctionPtr);
	}
	s_ManagedFunctions.SetInternalCallsFptr(m_OwnerContextId, ordinary.data(), static_cast<int32_t>(ordinary.size()));
}

Type& ManagedAssembly::GetType(std::string_view fullName) const
{
	Type* type = TypeCache::Get().GetTypeByName(fullName);
	return type ? *type : NullType();
}

Type& ManagedAssembly::GetLocalType(std::string_view fullName) const
{
	auto found = m_LocalTypesByName.find(std::string(fullName));
	return found != m_LocalTypesByName.end() ? *found->second : NullType();
}

Type& ManagedAssembly::GetLocalType(int32_t typeId) const
{
	auto found = m_LocalTypesById.find(typeId);
	return found != m_LocalTypesById.end() ? *found->second : NullType();
}

} // namespace Tessel
