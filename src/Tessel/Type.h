#pragma once

#include "Tessel/ManagedObject.h"
#include "Tessel/ManagedType.h"
#include "Tessel/MemberInfo.h"
#include "Tessel/String.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Tessel {

// A managed type by id, with lists that never change during a load fetched once. Owned by the
// TypeCache (or an assembly's local copies); valid until the cache is cleared.
class Type
{
public:
	Type() = default;
	explicit Type(int32_t id) : m_Id(id) {}

	// Caller-owned texts (free with String::Free).
	String GetFullName() const;
	String GetAssemblyQualifiedName() const;

	Type& GetBaseType();
	Type& GetElementType();
	const std::vector<Type*>& GetInterfaceTypes();
	const std::vector<Type*>& GetNestedTypes();

	int32_t GetSize() const;
	bool IsSubclassOf(const Type& other) const;
	bool IsAssignableTo(const Type& other) const;
	bool IsAssignableFrom(const Type& other) const;
	bool HasAttribute(const Type& attributeType) const;
	bool IsSZArray() const;
	ManagedType GetManagedType() const;

	// New lists on every call. Flags 0: every member of the type and its bases, public or not,
	// static and constant ones included (test IsStatic / IsLiteral to skip them).
	std::vector<MethodInfo> GetMethods(uint32_t bindingFlags = 0) const;
	std::vector<FieldInfo> GetFields(uint32_t bindingFlags = 0) const;
	std::vector<PropertyInfo> GetProperties(uint32_t bindingFlags = 0) const;
	std::vector<ConstructorInfo> GetConstructors() const;
	std::vector<EventInfo> GetEvents() const;
	std::vector<Attribute> GetAttributes() const;
	// The method a call by this name with that many parameters runs on objects of this type (its
	// own, else the nearest base's); an invalid MethodInfo when there is none. Callers keep it to
	// call without a look-up by name.
	MethodInfo GetMethod(std::string_view name, int32_t parameterCount) const;

	// A new object built with the constructor taking these arguments; an empty object (with this
	// type) when none was made.
	template<typename... Args>
	ManagedObject CreateInstance(Args&&... args)
	{
		PackedArguments<Args...> packed(args...);
		return CreateInstanceInternal(packed.GetPointers(), packed.GetTypes(), sizeof...(Args));
	}

	// Without a result type: no result. With one (Invoke<float>(...)): the managed result.
	template<typename Result = void, typename... Args>
	Result InvokeStaticMethod(std::string_view methodName, Args&&... args) const
	{
		PackedArguments<Args...> packed(args...);
		if constexpr (std::is_void_v<Result>)
			InvokeStaticMethodInternal(methodName, packed.GetPointers(), packed.GetTypes(), sizeof...(Args));
		else
		{
			ResultStorage<Result> result {};
			InvokeStaticMethodRetInternal(methodName, packed.GetPointers(), packed.GetTypes(), sizeof...(Args), &result);
			return static_cast<Result>(result);
		}
	}

	ManagedObject CreateInstanceInternal(const void** args, const ManagedType* types, int32_t count);
	void InvokeStaticMethodInternal(std::string_view methodName, const void** args, const ManagedType* types, int32_t count) const;
	void InvokeStaticMethodRetInternal(std::string_view methodName, const void** args, const ManagedType* types, int32_t count, void* result) const;

	int32_t GetTypeId() const { return m_Id; }
	bool operator==(const Type& other) const { return m_Id == other.m_Id; }

private:
	int32_t m_Id = -1;
	Type* m_BaseType = nullptr;
	std::optional<std::vector<Type*>> m_InterfaceTypes;
	std::optional<std::vector<Type*>> m_NestedTypes;
	Type* m_ElementType = nullptr;
};

// The process-wide null type (id -1) that failed lookups answer with.
Type& NullType();

} // namespace Tessel
