#include "Tessel/Type.h"

#include "Tessel/ManagedFunctions.h"
#include "Tessel/TypeCache.h"

namespace Tessel {

namespace {

Type& CachedOrFetch(Type*& cached, void (*fetch)(TypeId, TypeId*), TypeId id)
{
	if (!cached)
	{
		TypeId other = -1;
		fetch(id, &other);
		cached = TypeCache::Get().CacheType(Type(other));
	}
	return *cached;
}

// A counted list in two calls: the count first, then a zero-filled buffer of that many handles.
template<typename Record, typename Fetch>
std::vector<Record> FetchRecords(Fetch fetch)
{
	int32_t count = 0;
	fetch(nullptr, &count);
	std::vector<int32_t> handles(static_cast<size_t>(count), 0);
	if (count > 0)
		fetch(handles.data(), &count);
	std::vector<Record> records;
	records.reserve(handles.size());
	for (int32_t handle : handles)
		records.emplace_back(handle);
	return records;
}

} // namespace

Type& NullType()
{
	static Type s_NullType(-1);
	return s_NullType;
}

String Type::GetFullName() const { return s_ManagedFunctions.GetFullTypeNameFptr(m_Id); }
String Type::GetAssemblyQualifiedName() const { return s_ManagedFunctions.GetAssemblyQualifiedNameFptr(m_Id); }
Type& Type::GetBaseType() { return CachedOrFetch(m_BaseType, s_ManagedFunctions.GetBaseTypeFptr, m_Id); }
Type& Type::GetElementType() { return CachedOrFetch(m_ElementType, s_ManagedFunctions.GetElementTypeFptr, m_Id); }

const std::vector<Type*>& Type::GetInterfaceTypes()
{
	if (!m_InterfaceTypes)
	{
		int32_t count = 0;
		s_ManagedFunctions.GetInterfaceTypeCountFptr(m_Id, &count);
		std::vector<TypeId> ids(static_cast<size_t>(count), 0);
		if (count > 0)
			s_ManagedFunctions.GetInterfaceTypesFptr(m_Id, ids.data());
		auto& types = m_InterfaceTypes.emplace();
		for (TypeId id : ids)
			types.push_back(TypeCache::Get().CacheType(Type(id)));
	}
	return *m_InterfaceTypes;
}

const std::vector<Type*>& Type::GetNestedTypes()
{
	if (!m_NestedTypes)
	{
		auto& types = m_NestedTypes.emplace();
		for (const Type& nested : FetchRecords<Type>([this](int32_t* buffer, int32_t* count) { s_ManagedFunctions.GetTypeNestedTypesFptr(m_Id, buffer, count); }))
			types.push_back(TypeCache::Get().CacheType(Type(nested.GetTypeId())));
	}
	return *m_NestedTypes;
}

int32_t Type::GetSize() const { return s_ManagedFunctions.GetTypeSizeFptr(m_Id); }
bool Type::IsSubclassOf(const Type& other) const { return s_ManagedFunctions.IsTypeSubclassOfFptr(m_Id, other.m_Id); }
bool Type::IsAssignableTo(const Type& other) const { return s_ManagedFunctions.IsTypeAssignableToFptr(m_Id, other.m_Id); }
bool Type::IsAssignableFrom(const Type& other) const { return s_ManagedFunctions.IsTypeAssignableFromFptr(m_Id, other.m_Id); }
bool Type::HasAttribute(const Type& attributeType) const { return s_ManagedFunctions.HasTypeAttributeFptr(m_Id, attributeType.m_Id); }
bool Type::IsSZArray() const { return s_ManagedFunctions.IsTypeSZArrayFptr(m_Id); }
ManagedType Type::GetManagedType() const { return s_ManagedFunctions.GetTypeManagedTypeFptr(m_Id); }

std::vector<MethodInfo> Type::GetMethods(uint32_t bindingFlags) const
{
	return FetchRecords<MethodInfo>([&](int32_t* buffer, int32_t* count) { s_ManagedFunctions.GetTypeMethodsFptr(m_Id, bindingFlags, buffer, count); });
}

std::vector<FieldInfo> Type::GetFields(uint32_t bindingFlags) const
{
	return FetchRecords<FieldInfo>([&](int32_t* buffer, int32_t* count) { s_ManagedFunctions.GetTypeFieldsFptr(m_Id, bindingFlags, buffer, count); });
}

std::vector<PropertyInfo> Type::GetProperties(uint32_t bindingFlags) const
{
	return FetchRecords<PropertyInfo>([&](int32_t* buffer, int32_t* count) { s_ManagedFunctions.GetTypePropertiesFptr(m_Id, bindingFlags, buffer, count); });
}

std::vector<ConstructorInfo> Type::GetConstructors() const { return FetchRecords<ConstructorInfo>([this](int32_t* buffer, int32_t* count) { s_ManagedFunctions.GetTypeConstructorsFptr(m_Id, buffer, count); }); }
std::vector<EventInfo> Type::GetEvents() const { return FetchRecords<EventInfo>([this](int32_t* buffer, int32_t* count) { s_ManagedFunctions.GetTypeEventsFptr(m_Id, buffer, count); }); }
std::vector<Attribute> Type::GetAttributes() const { return FetchRecords<Attribute>([this](int32_t* buffer, int32_t* count) { s_ManagedFunctions.GetTypeAttributesFptr(m_Id, buffer, count); }); }

MethodInfo Type::GetMethod(std::string_view name, int32_t parameterCount) const
{
	String text = String::New(name);
	ManagedHandle handle = -1;
	s_ManagedFunctions.GetTypeMethodFptr(m_Id, text, parameterCount, &handle);
	String::Free(text);
	return MethodInfo(handle);
}

ManagedObject Type::CreateInstanceInternal(const void** args, const ManagedType* types, int32_t count)
{
	return ManagedObject(s_ManagedFunctions.CreateObjectFptr(m_Id, 0, args, types, count), this);
}

void Type::InvokeStaticMethodInternal(std::string_view methodName, const void** args, const ManagedType* types, int32_t count) const
{
	String name = String::New(methodName);
	s_ManagedFunctions.InvokeStaticMethodFptr(m_Id, name, args, types, count);
	String::Free(name);
}

void Type::InvokeStaticMethodRetInternal(std::string_view methodName, const void** args, const ManagedType* types, int32_t count, void* result) const
{
	String name = String::New(methodName);
	s_ManagedFunctions.InvokeStaticMethodRetFptr(m_Id, name, args, types, count, result);
	String::Free(name);
}

} // namespace Tessel
