#include "Tessel/Mono/MonoRuntime.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/image.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tessel::MonoRuntime {

namespace {

// .NET's binding flags, as far as the member lists honour them; 0 means every member.
constexpr uint32_t DeclaredOnly = 2, Instance = 4, Static = 8, Public = 16, NonPublic = 32;

bool PassesFlags(uint32_t flags, bool isStatic, bool isPublic, bool declaredHere)
{
	if (flags == 0)
		return true;
	if ((flags & DeclaredOnly) && !declaredHere)
		return false;
	const bool scopeOk = (isStatic && (flags & Static)) || (!isStatic && (flags & Instance));
	const bool accessOk = (isPublic && (flags & Public)) || (!isPublic && (flags & NonPublic));
	return scopeOk && accessOk;
}

template<typename T>
void FillCounted(const std::vector<T>& values, T* buffer, int32_t* count)
{
	if (!buffer)
	{
		*count = static_cast<int32_t>(values.size());
		return;
	}
	std::copy_n(values.begin(), std::min<size_t>(values.size(), static_cast<size_t>(*count)), buffer);
}

// "Ns.Outer+Nested", and with ", <assembly display name>" for the assembly-qualified form.
String TypeName(TypeId id, bool assemblyQualified)
{
	MonoClass* klass = LookupClass(id);
	if (!klass)
		return {};
	// Nested types read "Outer+Inner", as reflection names them.
	std::string text = mono_class_get_name(klass);
	MonoClass* outer = klass;
	while (MonoClass* nesting = mono_class_get_nesting_type(outer))
	{
		text = std::string(mono_class_get_name(nesting)) + "+" + text;
		outer = nesting;
	}
	if (*mono_class_get_namespace(outer))
		text = std::string(mono_class_get_namespace(outer)) + "." + text;
	if (mono_class_get_rank(klass) > 0)
	{
		// Arrays and other constructed types: the runtime's own name.
		char* name = mono_type_get_name(mono_class_get_type(klass));
		text = name ? name : "";
		mono_free(name);
	}
	if (assemblyQualified)
	{
		MonoAssembly* assembly = mono_image_get_assembly(mono_class_get_image(klass));
		char* assemblyName = assembly ? mono_stringify_assembly_name(mono_assembly_get_name(assembly)) : nullptr;
		if (assemblyName)
			text += std::string(", ") + assemblyName;
		mono_free(assemblyName);
	}
	return String::New(text);
}

std::vector<ManagedHandle> AttributeHandles(MonoCustomAttrInfo* info, MonoClass* owner)
{
	std::vector<ManagedHandle> handles;
	if (!info)
		return handles;
	MonoArray* attributes = mono_custom_attrs_construct(info);
	mono_custom_attrs_free(info);
	if (!attributes)
		return handles;
	for (uintptr_t index = 0; index < mono_array_length(attributes); ++index)
	{
		MonoObject* attribute = mono_array_get(attributes, MonoObject*, index);
		const uint32_t gcHandle = mono_gchandle_new(attribute, false);
		handles.push_back(RegisterMember(MemberKind::Attribute, reinterpret_cast<void*>(static_cast<uintptr_t>(gcHandle)), owner));
	}
	return handles;
}

bool MethodIsPublic(MonoMethod* method)
{
	uint32_t implFlags = 0;
	return (mono_method_get_flags(method, &implFlags) & MONO_METHOD_ATTR_ACCESS_MASK) == MONO_METHOD_ATTR_PUBLIC;
}

bool MethodIsStatic(MonoMethod* method)
{
	uint32_t implFlags = 0;
	return (mono_method_get_flags(method, &implFlags) & MONO_METHOD_ATTR_STATIC) != 0;
}

void ListMethods(TypeId id, uint32_t flags, ManagedHandle* handles, int32_t* count, bool constructors)
{
	EnterRuntime();
	std::vector<ManagedHandle> found;
	MonoClass* type = LookupClass(id);
	for (MonoClass* klass = type; klass; klass = constructors ? nullptr : mono_class_get_parent(klass))
	{
		void* iterator = nullptr;
		while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
		{
			const char* name = mono_method_get_name(method);
			const bool isConstructor = std::string_view(name) == ".ctor";
			if (constructors != isConstructor || std::string_view(name) == ".cctor")
				continue;
			if (!constructors && !PassesFlags(flags, MethodIsStatic(method), MethodIsPublic(method), klass == type))
				continue;
			found.push_back(RegisterMember(constructors ? MemberKind::Constructor : MemberKind::Method, method, klass));
		}
	}
	FillCounted(found, handles, count);
}

void ListFields(TypeId id, uint32_t flags, ManagedHandle* handles, int32_t* count)
{
	EnterRuntime();
	std::vector<ManagedHandle> found;
	MonoClass* type = LookupClass(id);
	for (MonoClass* klass = type; klass; klass = mono_class_get_parent(klass))
	{
		void* iterator = nullptr;
		while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
		{
			const uint32_t fieldFlags = mono_field_get_flags(field);
			const bool isPublic = (fieldFlags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) == MONO_FIELD_ATTR_PUBLIC;
			if (PassesFlags(flags, (fieldFlags & MONO_FIELD_ATTR_STATIC) != 0, isPublic, klass == type))
				found.push_back(RegisterMember(MemberKind::Field, field, klass));
		}
	}
	FillCounted(found, handles, count);
}

void ListProperties(TypeId id, uint32_t flags, ManagedHandle* handles, int32_t* count)
{
	EnterRuntime();
	std::vector<ManagedHandle> found;
	MonoClass* type = LookupClass(id);
	for (MonoClass* klass = type; klass; klass = mono_class_get_parent(klass))
	{
		void* iterator = nullptr;
		while (MonoProperty* property = mono_class_get_properties(klass, &iterator))
		{
			MonoMethod* accessor = mono_property_get_get_method(property);
			if (!accessor)
				accessor = mono_property_get_set_method(property);
			const bool isStatic = accessor && MethodIsStatic(accessor);
			const bool isPublic = accessor && MethodIsPublic(accessor);
			if (PassesFlags(flags, isStatic, isPublic, klass == type))
				found.push_back(RegisterMember(MemberKind::Property, property, klass));
		}
	}
	FillCounted(found, handles, count);
}

} // namespace

void BindTypeFunctions(ManagedFunctions& functions)
{
	functions.GetFullTypeNameFptr = [](TypeId id) { return TypeName(id, false); };
	functions.GetAssemblyQualifiedNameFptr = [](TypeId id) { return TypeName(id, true); };
	functions.GetBaseTypeFptr = [](TypeId id, TypeId* baseType) {
		MonoClass* klass = LookupClass(id);
		MonoClass* parent = klass ? mono_class_get_parent(klass) : nullptr;
		*baseType = parent ? RegisterClass(parent) : -1;
	};
	// Every interface the type implements, its bases' included, each once.
	static auto interfacesOf = [](TypeId id) {
		std::vector<TypeId> ids;
		for (MonoClass* klass = LookupClass(id); klass; klass = mono_class_get_parent(klass))
		{
			void* iterator = nullptr;
			while (MonoClass* face = mono_class_get_interfaces(klass, &iterator))
			{
				const TypeId faceId = RegisterClass(face);
				if (std::find(ids.begin(), ids.end(), faceId) == ids.end())
					ids.push_back(faceId);
			}
		}
		return ids;
	};
	functions.GetInterfaceTypeCountFptr = [](TypeId id, int32_t* count) { *count = static_cast<int32_t>(interfacesOf(id).size()); };
	functions.GetInterfaceTypesFptr = [](TypeId id, TypeId* types) {
		const std::vector<TypeId> ids = interfacesOf(id);
		std::copy(ids.begin(), ids.end(), types);
	};
	functions.GetTypeSizeFptr = [](TypeId id) -> int32_t {
		MonoClass* klass = LookupClass(id);
		if (!klass)
			return 0;
		uint32_t alignment = 0;
		return mono_class_is_valuetype(klass) ? mono_class_value_size(klass, &alignment) : static_cast<int32_t>(sizeof(void*));
	};
	functions.IsTypeSubclassOfFptr = [](TypeId id, TypeId other) -> Bool32 {
		MonoClass* klass = LookupClass(id);
		MonoClass* base = LookupClass(other);
		return klass && base && klass != base && mono_class_is_subclass_of(klass, base, false);
	};
	functions.IsTypeAssignableToFptr = [](TypeId id, TypeId other) -> Bool32 {
		MonoClass* klass = LookupClass(id);
		MonoClass* target = LookupClass(other);
		return klass && target && mono_class_is_assignable_from(target, klass);
	};
	functions.IsTypeAssignableFromFptr = [](TypeId id, TypeId other) -> Bool32 {
		MonoClass* klass = LookupClass(id);
		MonoClass* source = LookupClass(other);
		return klass && source && mono_class_is_assignable_from(klass, source);
	};
	functions.IsTypeSZArrayFptr = [](TypeId id) -> Bool32 {
		MonoClass* klass = LookupClass(id);
		return klass && mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_SZARRAY;
	};
	functions.GetElementTypeFptr = [](TypeId id, TypeId* element) {
		MonoClass* klass = LookupClass(id);
		const bool isArray = klass && mono_class_get_rank(klass) > 0;
		*element = isArray ? RegisterClass(mono_class_get_element_class(klass)) : -1;
	};
	functions.GetTypeMethodsFptr = [](TypeId id, uint32_t flags, ManagedHandle* handles, int32_t* count) { ListMethods(id, flags, handles, count, false); };
	functions.GetTypeFieldsFptr = &ListFields;
	functions.GetTypePropertiesFptr = &ListProperties;
	functions.GetTypeConstructorsFptr = [](TypeId id, ManagedHandle* handles, int32_t* count) { ListMethods(id, 0, handles, count, true); };
	functions.GetTypeEventsFptr = [](TypeId id, ManagedHandle* handles, int32_t* count) {
		std::vector<ManagedHandle> found;
		for (MonoClass* klass = LookupClass(id); klass; klass = mono_class_get_parent(klass))
		{
			void* iterator = nullptr;
			while (MonoEvent* event = mono_class_get_events(klass, &iterator))
				found.push_back(RegisterMember(MemberKind::Event, event, klass));
		}
		FillCounted(found, handles, count);
	};
	functions.GetTypeNestedTypesFptr = [](TypeId id, TypeId* types, int32_t* count) {
		std::vector<TypeId> found;
		if (MonoClass* klass = LookupClass(id))
		{
			void* iterator = nullptr;
			while (MonoClass* nested = mono_class_get_nested_types(klass, &iterator))
				found.push_back(RegisterClass(nested));
		}
		FillCounted(found, types, count);
	};
	functions.HasTypeAttributeFptr = [](TypeId id, TypeId attributeType) -> Bool32 {
		EnterRuntime();
		MonoClass* klass = LookupClass(id);
		MonoClass* attributeClass = LookupClass(attributeType);
		if (!klass || !attributeClass)
			return 0;
		MonoCustomAttrInfo* info = mono_custom_attrs_from_class(klass);
		if (!info)
			return 0;
		const bool has = mono_custom_attrs_has_attr(info, attributeClass);
		mono_custom_attrs_free(info);
		return has;
	};
	functions.GetTypeAttributesFptr = [](TypeId id, ManagedHandle* handles, int32_t* count) {
		EnterRuntime();
		MonoClass* klass = LookupClass(id);
		FillCounted(klass ? AttributeHandles(mono_custom_attrs_from_class(klass), klass) : std::vector<ManagedHandle>(), handles, count);
	};
	functions.GetTypeManagedTypeFptr = [](TypeId id) {
		MonoClass* klass = LookupClass(id);
		if (!klass)
			return ManagedType::Unknown;
		switch (mono_type_get_type(mono_class_get_type(klass)))
		{
		case MONO_TYPE_I1: return ManagedType::SByte;
		case MONO_TYPE_U1: return ManagedType::Byte;
		case MONO_TYPE_I2: return ManagedType::Short;
		case MONO_TYPE_U2: return ManagedType::UShort;
		case MONO_TYPE_I4: return ManagedType::Int;
		case MONO_TYPE_U4: return ManagedType::UInt;
		case MONO_TYPE_I8: return ManagedType::Long;
		case MONO_TYPE_U8: return ManagedType::ULong;
		case MONO_TYPE_R4: return ManagedType::Float;
		case MONO_TYPE_R8: return ManagedType::Double;
		case MONO_TYPE_BOOLEAN: return ManagedType::Bool;
		case MONO_TYPE_STRING: return ManagedType::String;
		case MONO_TYPE_PTR:
		case MONO_TYPE_I:
		case MONO_TYPE_U: return ManagedType::Pointer;
		default: return ManagedType::Unknown;
		}
	};
}

// Exposed for the member queries' attribute lists.
std::vector<ManagedHandle> MemberAttributeHandles(MonoCustomAttrInfo* info, MonoClass* owner)
{
	return AttributeHandles(info, owner);
}

} // namespace Tessel::MonoRuntime
