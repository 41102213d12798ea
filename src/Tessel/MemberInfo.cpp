#include "Tessel/MemberInfo.h"

#include "Tessel/ManagedFunctions.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

namespace Tessel {

namespace {

Type& CachedOrFetch(Type*& cached, void (*fetch)(ManagedHandle, TypeId*), ManagedHandle handle)
{
	if (!cached)
	{
		TypeId id = -1;
		fetch(handle, &id);
		cached = TypeCache::Get().CacheType(Type(id));
	}
	return *cached;
}

std::vector<Attribute> FetchAttributes(void (*fetch)(ManagedHandle, ManagedHandle*, int32_t*), ManagedHandle handle)
{
	int32_t count = 0;
	fetch(handle, nullptr, &count);
	std::vector<ManagedHandle> handles(static_cast<size_t>(count), 0);
	if (count > 0)
		fetch(handle, handles.data(), &count);
	return { handles.begin(), handles.end() };
}

} // namespace

String MethodInfo::GetName() const { return s_ManagedFunctions.GetMethodInfoNameFptr(m_Handle); }
String MethodInfo::GetFriendlyName() const { return s_ManagedFunctions.GetMethodInfoFriendlyNameFptr(m_Handle); }
Type& MethodInfo::GetReturnType() { return CachedOrFetch(m_ReturnType, s_ManagedFunctions.GetMethodInfoReturnTypeFptr, m_Handle); }
TypeAccessibility MethodInfo::GetAccessibility() const { return s_ManagedFunctions.GetMethodInfoAccessibilityFptr(m_Handle); }
std::vector<Attribute> MethodInfo::GetAttributes() const { return FetchAttributes(s_ManagedFunctions.GetMethodInfoAttributesFptr, m_Handle); }

const std::vector<Type*>& MethodInfo::GetParameterTypes()
{
	if (m_ParameterTypes.empty())
	{
		int32_t count = 0;
		s_ManagedFunctions.GetMethodInfoParameterTypesFptr(m_Handle, nullptr, &count);
		std::vector<TypeId> ids(static_cast<size_t>(count), 0);
		if (count > 0)
			s_ManagedFunctions.GetMethodInfoParameterTypesFptr(m_Handle, ids.data(), &count);
		m_ParameterTypes.resize(ids.size());
		for (size_t index = 0; index < ids.size(); ++index)
			m_ParameterTypes[index] = TypeCache::Get().CacheType(Type(ids[index]));
	}
	return m_ParameterTypes;
}

String FieldInfo::GetName() const { return s_ManagedFunctions.GetFieldInfoNameFptr(m_Handle); }
Type& FieldInfo::GetType() { return CachedOrFetch(m_Type, s_ManagedFunctions.GetFieldInfoTypeFptr, m_Handle); }
TypeAccessibility FieldInfo::GetAccessibility() const { return s_ManagedFunctions.GetFieldInfoAccessibilityFptr(m_Handle); }
bool FieldInfo::IsStatic() const { return s_ManagedFunctions.GetFieldInfoIsStaticFptr(m_Handle); }
bool FieldInfo::IsLiteral() const { return s_ManagedFunctions.GetFieldInfoIsLiteralFptr(m_Handle); }
bool FieldInfo::IsInitOnly() const { return s_ManagedFunctions.GetFieldInfoIsInitOnlyFptr(m_Handle); }
std::vector<Attribute> FieldInfo::GetAttributes() const { return FetchAttributes(s_ManagedFunctions.GetFieldInfoAttributesFptr, m_Handle); }

String PropertyInfo::GetName() const { return s_ManagedFunctions.GetPropertyInfoNameFptr(m_Handle); }
Type& PropertyInfo::GetType() { return CachedOrFetch(m_Type, s_ManagedFunctions.GetPropertyInfoTypeFptr, m_Handle); }
bool PropertyInfo::HasGetter() const { return s_ManagedFunctions.GetPropertyInfoHasGetterFptr(m_Handle); }
bool PropertyInfo::HasSetter() const { return s_ManagedFunctions.GetPropertyInfoHasSetterFptr(m_Handle); }
TypeAccessibility PropertyInfo::GetGetterAccessibility() const { return s_ManagedFunctions.GetPropertyInfoGetterAccessibilityFptr(m_Handle); }
TypeAccessibility PropertyInfo::GetSetterAccessibility() const { return s_ManagedFunctions.GetPropertyInfoSetterAccessibilityFptr(m_Handle); }
bool PropertyInfo::IsStatic() const { return s_ManagedFunctions.GetPropertyInfoIsStaticFptr(m_Handle); }
std::vector<Attribute> PropertyInfo::GetAttributes() const { return FetchAttributes(s_ManagedFunctions.GetPropertyInfoAttributesFptr, m_Handle); }

String EventInfo::GetName() const { return s_ManagedFunctions.GetEventInfoNameFptr(m_Handle); }
String EventInfo::GetFriendlyName() const { return s_ManagedFunctions.GetEventInfoFriendlyNameFptr(m_Handle); }
Type& EventInfo::GetEventHandlerType() { return CachedOrFetch(m_HandlerType, s_ManagedFunctions.GetEventInfoHandlerTypeFptr, m_Handle); }
TypeAccessibility EventInfo::GetAccessibility() const { return s_ManagedFunctions.GetEventInfoAccessibilityFptr(m_Handle); }
bool EventInfo::IsStatic() const { return s_ManagedFunctions.GetEventInfoIsStaticFptr(m_Handle); }
std::vector<Attribute> EventInfo::GetAttributes() const { return FetchAttributes(s_ManagedFunctions.GetEventInfoAttributesFptr, m_Handle); }

String ConstructorInfo::GetFriendlyName() const { return s_ManagedFunctions.GetConstructorInfoFriendlyNameFptr(m_Handle); }
TypeAccessibility ConstructorInfo::GetAccessibility() const { return s_ManagedFunctions.GetConstructorInfoAccessibilityFptr(m_Handle); }
std::vector<Attribute> ConstructorInfo::GetAttributes() const { return FetchAttributes(s_ManagedFunctions.GetConstructorInfoAttributesFptr, m_Handle); }

Type& Attribute::GetType() { return CachedOrFetch(m_Type, s_ManagedFunctions.GetAttributeTypeFptr, m_Handle); }

void Attribute::GetFieldValueInternal(std::string_view fieldName, void* value) const
{
	String name = String::New(fieldName);
	s_ManagedFunctions.GetAttributeFieldValueFptr(m_Handle, name, value);
	String::Free(name);
}

template<>
std::string Attribute::GetFieldValue<std::string>(std::string_view fieldName) const
{
	String value;
	GetFieldValueInternal(fieldName, &value);
	std::string text = value;
	String::Free(value);
	return text;
}

template<>
bool Attribute::GetFieldValue<bool>(std::string_view fieldName) const
{
	uint32_t value = 0;
	GetFieldValueInternal(fieldName, &value);
	return value != 0;
}

} // namespace Tessel
