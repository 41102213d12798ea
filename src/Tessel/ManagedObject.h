#pragma once

#include "Tessel/ManagedType.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Tessel {

class Type;
class MethodInfo;

// Storage the managed side writes a result into: a bool comes back as a 32-bit word.
template<typename T>
using ResultStorage = std::conditional_t<std::is_same_v<std::remove_cvref_t<T>, bool>, uint32_t, std::remove_cvref_t<T>>;

// The argument list of a managed call as the runtime takes it: a pointer to each argument and its
// managed type, both null when there are no arguments.
template<typename... Args>
class PackedArguments
{
public:
	explicit PackedArguments(Args&... args) : m_Pointers{ &args..., nullptr }, m_Types{ GetManagedType<Args>()..., ManagedType::Unknown } {}

	const void** GetPointers() { return sizeof...(Args) > 0 ? m_Pointers : nullptr; }
	const ManagedType* GetTypes() const { return sizeof...(Args) > 0 ? m_Types : nullptr; }

private:
	const void* m_Pointers[sizeof...(Args) + 1];
	ManagedType m_Types[sizeof...(Args) + 1];
};

// Owns one managed object through a GC handle (the collector moves objects, so nothing else may
// hold them). Copies are new handles to the same object. Any thread that may run managed code.
class ManagedObject
{
public:
	ManagedObject() = default;
	ManagedObject(void* handle, Type* type) : m_Handle(handle), m_Type(type) {}
	ManagedObject(const ManagedObject& other);
	ManagedObject(ManagedObject&& other) noexcept;
	ManagedObject& operator=(const ManagedObject& other);
	ManagedObject& operator=(ManagedObject&& other) noexcept;
	~ManagedObject() { Destroy(); }

	// Releases the held object (if any).
	void Destroy();

	// Without a result type: no result. With one (Invoke<float>(...)): the managed result.
	template<typename Result = void, typename... Args>
	Result InvokeMethod(std::string_view methodName, Args&&... args) const
	{
		PackedArguments<Args...> packed(args...);
		if constexpr (std::is_void_v<Result>)
			InvokeMethodInternal(methodName, packed.GetPointers(), packed.GetTypes(), sizeof...(Args));
		else
		{
			ResultStorage<Result> result {};
			InvokeMethodRetInternal(methodName, packed.GetPointers(), packed.GetTypes(), sizeof...(Args), &result);
			return static_cast<Result>(result);
		}
	}

	// The same call through a method found once (Type::GetMethod), so repeated calls skip the look-up
	// by name. The method must belong to the object's type or a base of it.
	template<typename Result = void, typename... Args>
	Result InvokeMethod(const MethodInfo& method, Args&&... args) const
	{
		PackedArguments<Args...> packed(args...);
		if constexpr (std::is_void_v<Result>)
			InvokeMethodHandleInternal(method, packed.GetPointers(), packed.GetTypes(), sizeof...(Args), nullptr);
		else
		{
			ResultStorage<Result> result {};
			InvokeMethodHandleInternal(method, packed.GetPointers(), packed.GetTypes(), sizeof...(Args), &result);
			return static_cast<Result>(result);
		}
	}

	template<typename T>
	void SetFieldValue(std::string_view fieldName, T value) const { SetFieldValueRaw(fieldName, &value); }
	template<typename T>
	T GetFieldValue(std::string_view fieldName) const
	{
		ResultStorage<T> value {};
		GetFieldValueRaw(fieldName, &value);
		return static_cast<T>(value);
	}
	template<typename T>
	void SetPropertyValue(std::string_view propertyName, T value) const { SetPropertyValueRaw(propertyName, &value); }
	template<typename T>
	T GetPropertyValue(std::string_view propertyName) const
	{
		ResultStorage<T> value {};
		GetPropertyValueRaw(propertyName, &value);
		return static_cast<T>(value);
	}

	void InvokeMethodInternal(std::string_view methodName, const void** args, const ManagedType* types, int32_t count) const;
	void InvokeMethodRetInternal(std::string_view methodName, const void** args, const ManagedType* types, int32_t count, void* result) const;
	void InvokeMethodHandleInternal(const MethodInfo& method, const void** args, const ManagedType* types, int32_t count, void* result) const;
	// Raw field access. Arrays travel as an Array block: value elements as their bytes, string
	// elements as Strings, elements of any other reference type as ManagedObjects. A block read
	// back is the caller's (see Array::Free).
	void SetFieldValueRaw(std::string_view fieldName, void* value) const;
	void GetFieldValueRaw(std::string_view fieldName, void* value) const;
	void SetPropertyValueRaw(std::string_view propertyName, void* value) const;
	void GetPropertyValueRaw(std::string_view propertyName, void* value) const;

	// The object's type, fetched once.
	Type& GetType();

	void* GetHandle() const { return m_Handle; }
	bool IsValid() const { return m_Handle != nullptr; }

private:
	void* m_Handle = nullptr;
	Type* m_Type = nullptr;
};

} // namespace Tessel
