#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Script/ManagedObject.h"
#include "Vorna/Script/ScriptArgument.h"
#include "Vorna/Script/ScriptMetadata.h"
#include "Vorna/Script/ScriptStorage.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

namespace Vorna {

// A field of a script class as the host's metadata describes it.
struct ScriptFieldInfo
{
	uint32_t ID = 0;
	std::string Name;
	DataType Type = DataType::Int;
	bool IsArray = false;
};

// What the script engine needs of the managed runtime: the loaded script classes, their objects
// and method calls. The .NET host implements it; tests install recording fakes. Main thread.
class ScriptHost
{
public:
	virtual ~ScriptHost() = default;

	// Whether the id names a class of the loaded client (or server) assembly.
	virtual bool IsClientScript(UUID scriptClass) const = 0;
	virtual bool IsServerScript(UUID scriptClass) const = 0;
	// The full name of a class, as scene files show it; empty for an unknown class. Hosts that
	// cannot name classes keep the default.
	virtual std::string GetClassName(UUID) const { return {}; }
	// The id of the loaded class with this full name ("Namespace.Class"); 0 when there is none.
	// Hosts that cannot look classes up keep the default.
	virtual UUID FindClass(std::string_view) const { return 0; }
	// The classes of the client assembly in a fixed order (the order the assembly defines them).
	// Hosts that cannot list classes keep the default: none.
	virtual std::vector<UUID> GetClientScriptClasses() const { return {}; }
	// The classes of the server assembly in its table's order; none by default.
	virtual std::vector<UUID> GetServerScriptClasses() const { return {}; }
	// The fields of a class, in field order; empty for an unknown class.
	virtual std::vector<ScriptFieldInfo> GetFields(UUID scriptClass) const = 0;
	// What the storage needs of a class: its fields with their defaults and declaration order;
	// null for an unknown class. Hosts without metadata of their own keep the default, made from
	// GetFields (no default values, order as listed); it stays valid until the next call.
	virtual const ScriptMetadata* FindScriptMetadata(UUID scriptClass) const;

	// A new object of the class built with one 64-bit constructor argument, with the stored field
	// values applied; an invalid object when it cannot be made.
	virtual ManagedObject CreateObject(UUID scriptClass, uint64_t constructorArgument, const EntityScriptStorage& storage) = 0;
	virtual void DestroyObject(const ManagedObject& object) = 0;
	// A bound field's current value on its live object, in the field buffer's layout; empty when it
	// cannot be read. Hosts without objects of their own keep the defaults.
	virtual std::vector<std::byte> ReadField(const ManagedObject&, const FieldStorage&) const { return {}; }
	// Writes a value in the field buffer's layout into the field of a live object.
	virtual void WriteField(const ManagedObject&, const FieldStorage&, std::span<const std::byte>) {}
	// Script objects made and not yet destroyed.
	virtual uint64_t GetLiveObjectCount() const { return 0; }
	// Calls a method of a live object by name with its argument (none, a float or an identifier).
	virtual void InvokeMethod(const ManagedObject& object, std::string_view method, const ScriptArgument& argument) = 0;
	// Calls a static method of a managed type with one float; false when the type does not exist.
	virtual bool InvokeStaticMethod(std::string_view type, std::string_view method, float argument) = 0;
	// Whether the loaded assemblies define the managed type (full name). Hosts that cannot look
	// types up keep the default.
	virtual bool HasType(std::string_view) const { return false; }
	// Calls a static method of a managed type that takes nothing and returns a bool; nullopt when
	// the type or method does not exist. May throw what the managed call throws.
	virtual std::optional<bool> InvokeStaticBoolMethod(std::string_view, std::string_view) { return std::nullopt; }
	// Calls a static method of a managed type that takes nothing; false when the type or method does
	// not exist. May throw what the managed call throws.
	virtual bool InvokeStaticVoidMethod(std::string_view, std::string_view) { return false; }
	// The runtime's GC handle of a live object, which managed code turns back into the object; it
	// stays the object's owner's. Null for an object that is not live, or from hosts without one.
	virtual void* GetGCHandle(const ManagedObject&) const { return nullptr; }

private:
	mutable std::unordered_map<UUID, ScriptMetadata> m_FieldListMetadata; // what the default FindScriptMetadata answers with
};

} // namespace Vorna
