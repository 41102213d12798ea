#pragma once

#include "Tessel/ManagedType.h"
#include "Tessel/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

class Type;
class Attribute;

// Member handles: plain values made by the Type list operations. Names are caller-owned Strings.
class MethodInfo
{
public:
	MethodInfo() = default;
	explicit MethodInfo(int32_t handle) : m_Handle(handle) {}
	// False for the empty handle that failed look-ups answer with.
	bool IsValid() const { return m_Handle >= 0; }
	String GetName() const;
	String GetFriendlyName() const;
	Type& GetReturnType();
	// Fetched once; a method without parameters asks again on every call.
	const std::vector<Type*>& GetParameterTypes();
	TypeAccessibility GetAccessibility() const;
	std::vector<Attribute> GetAttributes() const;
	int32_t GetHandle() const { return m_Handle; }

private:
	int32_t m_Handle = -1;
	Type* m_ReturnType = nullptr;
	std::vector<Type*> m_ParameterTypes;
};

class FieldInfo
{
public:
	FieldInfo() = default;
	explicit FieldInfo(int32_t handle) : m_Handle(handle) {}
	String GetName() const;
	Type& GetType();
	TypeAccessibility GetAccessibility() const;
	bool IsStatic() const;
	bool IsLiteral() const;
	bool IsInitOnly() const;
	std::vector<Attribute> GetAttributes() const;
	int32_t GetHandle() const { return m_Handle; }

private:
	int32_t m_Handle = -1;
	Type* m_Type = nullptr;
};

class PropertyInfo
{
public:
	PropertyInfo() = default;
	explicit PropertyInfo(int32_t handle) : m_Handle(handle) {}
	String GetName() const;
	Type& GetType();
	bool HasGetter() const;
	bool HasSetter() const;
	TypeAccessibility GetGetterAccessibility() const;
	TypeAccessibility GetSetterAccessibility() const;
	bool IsStatic() const;
	std::vector<Attribute> GetAttributes() const;
	int32_t GetHandle() const { return m_Handle; }

private:
	int32_t m_Handle = -1;
	Type* m_Type = nullptr;
};

class EventInfo
{
public:
	EventInfo() = default;
	explicit EventInfo(int32_t handle) : m_Handle(handle) {}
	String GetName() const;
	String GetFriendlyName() const;
	Type& GetEventHandlerType();
	TypeAccessibility GetAccessibility() const;
	bool IsStatic() const;
	std::vector<Attribute> GetAttributes() const;
	int32_t GetHandle() const { return m_Handle; }

private:
	int32_t m_Handle = -1;
	Type* m_HandlerType = nullptr;
};

class ConstructorInfo
{
public:
	ConstructorInfo() = default;
	explicit ConstructorInfo(int32_t handle) : m_Handle(handle) {}
	String GetFriendlyName() const;
	TypeAccessibility GetAccessibility() const;
	std::vector<Attribute> GetAttributes() const;
	int32_t GetHandle() const { return m_Handle; }

private:
	int32_t m_Handle = -1;
};

class Attribute
{
public:
	Attribute() = default;
	explicit Attribute(int32_t handle) : m_Handle(handle) {}
	Type& GetType();
	// A text or bool field of the attribute instance; empty/false when absent.
	template<typename T>
	T GetFieldValue(std::string_view fieldName) const;
	void GetFieldValueInternal(std::string_view fieldName, void* value) const;
	int32_t GetHandle() const { return m_Handle; }

private:
	int32_t m_Handle = -1;
	Type* m_Type = nullptr;
};

template<>
std::string Attribute::GetFieldValue<std::string>(std::string_view fieldName) const;
template<>
bool Attribute::GetFieldValue<bool>(std::string_view fieldName) const;

} // namespace Tessel
