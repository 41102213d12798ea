#include "Tessel/ManagedObject.h"

#include "Tessel/ManagedFunctions.h"
#include "Tessel/MemberInfo.h"
#include "Tessel/TypeCache.h"

#include <utility>

namespace Tessel {

namespace {

template<typename Call, typename... Rest>
void WithName(std::string_view memberName, Call call, Rest... rest)
{
	String name = String::New(memberName);
	call(name, rest...);
	String::Free(name);
}

} // namespace

ManagedObject::ManagedObject(const ManagedObject& other)
	: m_Handle(other.m_Handle ? s_ManagedFunctions.CopyObjectFptr(other.m_Handle) : nullptr), m_Type(other.m_Type)
{
}

ManagedObject::ManagedObject(ManagedObject&& other) noexcept
	: m_Handle(std::exchange(other.m_Handle, nullptr)), m_Type(std::exchange(other.m_Type, nullptr))
{
}

ManagedObject& ManagedObject::operator=(const ManagedObject& other)
{
	if (this != &other)
	{
		Destroy();
		m_Handle = other.m_Handle ? s_ManagedFunctions.CopyObjectFptr(other.m_Handle) : nullptr;
		m_Type = other.m_Type;
	}
	return *this;
}

ManagedObject& ManagedObject::operator=(ManagedObject&& other) noexcept
{
	if (this != &other)
	{
		Destroy();
		m_Handle = std::exchange(other.m_Handle, nullptr);
		m_Type = std::exchange(other.m_Type, nullptr);
	}
	return *this;
}

void ManagedObject::Destroy()
{
	if (!m_Handle)
		return;
	s_ManagedFunctions.DestroyObjectFptr(m_Handle);
	m_Handle = nullptr;
	m_Type = nullptr;
}

void ManagedObject::InvokeMethodInternal(std::string_view methodName, const void** args, const ManagedType* types, int32_t count) const
{
	WithName(methodName, [&](String name) { s_ManagedFunctions.InvokeMethodFptr(m_Handle, name, args, types, count); });
}

void ManagedObject::InvokeMethodRetInternal(std::string_view methodName, const void** args, const ManagedType* types, int32_t count, void* result) const
{
	WithName(methodName, [&](String name) { s_ManagedFunctions.InvokeMethodRetFptr(m_Handle, name, args, types, count, result); });
}

void ManagedObject::InvokeMethodHandleInternal(const MethodInfo& method, const void** args, const ManagedType* types, int32_t count, void* result) const
{
	s_ManagedFunctions.InvokeMethodHandleFptr(m_Handle, method.GetHandle(), args, types, count, result);
}

void ManagedObject::SetFieldValueRaw(std::string_view fieldName, void* value) const
{
	WithName(fieldName, [&](String name) { s_ManagedFunctions.SetFieldValueFptr(m_Handle, name, value); });
}

void ManagedObject::GetFieldValueRaw(std::string_view fieldName, void* value) const
{
	WithName(fieldName, [&](String name) { s_ManagedFunctions.GetFieldValueFptr(m_Handle, name, value); });
}

void ManagedObject::SetPropertyValueRaw(std::string_view propertyName, void* value) const
{
	WithName(propertyName, [&](String name) { s_ManagedFunctions.SetPropertyValueFptr(m_Handle, name, value); });
}

void ManagedObject::GetPropertyValueRaw(std::string_view propertyName, void* value) const
{
	WithName(propertyName, [&](String name) { s_ManagedFunctions.GetPropertyValueFptr(m_Handle, name, value); });
}

Type& ManagedObject::GetType()
{
	if (!m_Type)
	{
		TypeId id = -1;
		s_ManagedFunctions.GetObjectTypeIdFptr(m_Handle, &id);
		m_Type = TypeCache::Get().CacheType(Type(id));
	}
	return *m_Type;
}

} // namespace Tessel
