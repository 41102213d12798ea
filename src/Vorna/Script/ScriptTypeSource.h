#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorna {

// Accessibility as the script host reports it: 0 public, 1 private, 2 protected, 3 internal,
// 4 protected internal, 5 private protected.
using ReflectedAccessibility = int32_t;

// A managed type as a member line names it; not Valid when the host gave no type.
struct ReflectedTypeName
{
	bool Valid = false;
	std::string FullName; // may be empty: the host gave no name
	bool IsSZArray = false;
	std::string ElementFullName; // for a single-dimensional zero-based array
};

struct ReflectedConstructor
{
	ReflectedAccessibility Accessibility = 1;
	std::string FriendlyName;
};

struct ReflectedMethod
{
	std::string Name;
	ReflectedAccessibility Accessibility = 1;
	ReflectedTypeName ReturnType;
	std::vector<ReflectedTypeName> ParameterTypes;
};

struct ReflectedProperty
{
	std::string Name;
	ReflectedTypeName Type;
	bool HasGetter = false;
	bool HasSetter = false;
	ReflectedAccessibility GetterAccessibility = 1;
	ReflectedAccessibility SetterAccessibility = 1;
	bool IsStatic = false;
};

struct ReflectedField
{
	std::string Name;
	ReflectedTypeName Type;
	ReflectedAccessibility Accessibility = 1;
	bool IsStatic = false;
	bool IsLiteral = false;  // a constant
	bool IsInitOnly = false; // read-only after construction
};

struct ReflectedEvent
{
	ReflectedAccessibility Accessibility = 1;
	std::string FriendlyName;
};

// One loaded type with its members, each list in the host's order.
struct ReflectedType
{
	std::string FullName;
	ReflectedTypeName Base;
	std::vector<ReflectedConstructor> Constructors;
	std::vector<ReflectedMethod> Methods;
	std::vector<ReflectedProperty> Properties;
	std::vector<ReflectedField> Fields;
	std::vector<ReflectedEvent> Events;
	std::vector<ReflectedTypeName> NestedTypes;
};

// The reflection over the loaded script assemblies that the agent's type report reads: the
// engine's core assembly and the project's. The script host provides it; until one is installed
// no type is loaded. Every query reads the host afresh, so a reloaded assembly is seen at once.
class ScriptTypeSource
{
public:
	using TypeId = int32_t;

	virtual ~ScriptTypeSource() = default;

	// The type with exactly this full name (case-sensitive).
	virtual std::optional<TypeId> FindType(const std::string& fullName) const = 0;
	// Every loaded type: the core assembly's, then the project's.
	virtual std::vector<TypeId> GetAllLoadedTypes() const = 0;
	virtual std::string GetFullName(TypeId type) const = 0;
	virtual ReflectedType Describe(TypeId type) const = 0;

	// The installed source; one with no loaded type until a script host installs its own.
	static std::shared_ptr<const ScriptTypeSource> Get();
	// Installs `source` (null: none) and returns the one it replaces. Main thread.
	static std::shared_ptr<const ScriptTypeSource> Set(std::shared_ptr<const ScriptTypeSource> source);
};

} // namespace Vorna
