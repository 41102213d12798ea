#pragma once

#include "Vorna/Script/ScriptAssemblies.h"
#include "Vorna/Script/ScriptHost.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tessel {
class HostInstance;
class ManagedObject;
class Type;
template<typename T, uint32_t PageSize>
class StableVector;
} // namespace Tessel

namespace Vorna {

// The script host the application installs: the project's assemblies in the embedded runtime and
// the pool of live script objects. A ManagedObject it hands out holds the address of a pool slot;
// slots never move, and a destroyed object's slot is reused by a later one. Main thread.
class TesselScriptHost : public ScriptHost
{
public:
	explicit TesselScriptHost(Tessel::HostInstance& runtime);
	~TesselScriptHost() override;

	ScriptAssemblies& GetAssemblies() { return m_Assemblies; }
	const ScriptAssemblies& GetAssemblies() const { return m_Assemblies; }
	// Destroys every live script object; the load context is about to go.
	void DestroyAllObjects();

	bool IsClientScript(UUID scriptClass) const override;
	bool IsServerScript(UUID scriptClass) const override;
	std::string GetClassName(UUID scriptClass) const override;
	UUID FindClass(std::string_view fullName) const override;
	std::vector<UUID> GetClientScriptClasses() const override { return m_Assemblies.GetClientScriptOrder(); }
	std::vector<UUID> GetServerScriptClasses() const override { return m_Assemblies.GetServerScriptClasses(); }
	std::vector<ScriptFieldInfo> GetFields(UUID scriptClass) const override;
	const ScriptMetadata* FindScriptMetadata(UUID scriptClass) const override;

	// An object of the class built with the entity's UUID, every stored field written in. Ids
	// missing from the client table (the one the editor plays with) are logged and skipped.
	ManagedObject CreateObject(UUID scriptClass, uint64_t constructorArgument, const EntityScriptStorage& storage) override;
	void DestroyObject(const ManagedObject& object) override;
	std::vector<std::byte> ReadField(const ManagedObject& object, const FieldStorage& field) const override;
	void WriteField(const ManagedObject& object, const FieldStorage& field, std::span<const std::byte> value) override;
	uint64_t GetLiveObjectCount() const override { return m_LiveObjects; }

	void InvokeMethod(const ManagedObject& object, std::string_view method, const ScriptArgument& argument) override;
	bool InvokeStaticMethod(std::string_view type, std::string_view method, float argument) override;
	bool HasType(std::string_view type) const override;
	std::optional<bool> InvokeStaticBoolMethod(std::string_view type, std::string_view method) override;
	bool InvokeStaticVoidMethod(std::string_view type, std::string_view method) override;
	void* GetGCHandle(const ManagedObject& object) const override;

private:
	Tessel::ManagedObject* Pooled(const ManagedObject& object) const;
	// The handle of the method a call by name with that many parameters runs on objects of the
	// class, -1 when the class has none; asked of the runtime once per class and method, so a
	// scene's per-step calls are one invoke each.
	int32_t FindMethod(Tessel::Type& type, std::string_view method, size_t argumentCount);

	ScriptAssemblies m_Assemblies;
	std::unique_ptr<Tessel::StableVector<Tessel::ManagedObject, 256>> m_Objects;
	std::unordered_map<const Tessel::ManagedObject*, uint32_t> m_SlotIndices;
	std::vector<uint32_t> m_FreeSlots;
	struct CachedMethod
	{
		std::string Name;
		size_t ParameterCount = 0;
		int32_t Handle = -1; // of a Tessel::MethodInfo; -1 for a method the class lacks
	};
	std::unordered_map<const Tessel::Type*, std::vector<CachedMethod>> m_Methods; // per class, the methods called so far
	uint64_t m_LiveObjects = 0;
};

} // namespace Vorna
