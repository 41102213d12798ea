#include "Tessel/Mono/MonoRuntime.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <algorithm>
#include <vector>

namespace Tessel::MonoRuntime {

namespace {

MonoMethod* Method(ManagedHandle handle) { return static_cast<MonoMethod*>(LookupMember(MemberKind::Method, handle)); }
MonoMethod* Constructor(ManagedHandle handle) { return static_cast<MonoMethod*>(LookupMember(MemberKind::Constructor, handle)); }
MonoClassField* Field(ManagedHandle handle) { return static_cast<MonoClassField*>(LookupMember(MemberKind::Field, handle)); }
MonoProperty* Property(ManagedHandle handle) { return static_cast<MonoProperty*>(LookupMember(MemberKind::Property, handle)); }
MonoEvent* Event(ManagedHandle handle) { return static_cast<MonoEvent*>(LookupMember(MemberKind::Event, handle)); }
MonoObject* AttributeObject(ManagedHandle handle)
{
	void* gcHandle = LookupMember(MemberKind::Attribute, handle);
	return gcHandle ? mono_gchandle_get_target(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(gcHandle))) : nullptr;
}

void FillCounted(const std::vector<int32_t>& values, int32_t* buffer, int32_t* count)
{
	if (!buffer)
		*count = static_cast<int32_t>(values.size());
	else
		std::copy_n(values.begin(), std::min<size_t>(values.size(), static_cast<size_t>(*count)), buffer);
}

// Metadata access codes (private 1, private protected 2, internal 3, protected 4, protected
// internal 5, public 6) to ours.
TypeAccessibility Accessibility(uint32_t accessBits)
{
	switch (accessBits)
	{
	case 1: return TypeAccessibility::Private;
	case 2: return TypeAccessibility::PrivateProtected;
	case 3: return TypeAccessibility::Internal;
	case 4: return TypeAccessibility::Protected;
	case 5: return TypeAccessibility::ProtectedPublic;
	case 6: return TypeAccessibility::Public;
	default: return TypeAccessibility::Private;
	}
}

TypeAccessibility MethodAccessibility(MonoMethod* method)
{
	if (!method)
		return TypeAccessibility::Private;
	uint32_t implFlags = 0;
	return Accessibility(mono_method_get_flags(method, &implFlags) & MONO_METHOD_ATTR_ACCESS_MASK);
}

bool MethodIsStatic(MonoMethod* method)
{
	uint32_t implFlags = 0;
	return method && (mono_method_get_flags(method, &implFlags) & MONO_METHOD_ATTR_STATIC);
}

String FriendlyName(MonoMethod* method)
{
	if (!method)
		return {};
	char* name = mono_method_full_name(method, true);
	String result = String::New(name);
	mono_free(name);
	return result;
}

TypeId TypeIdOf(MonoType* type)
{
	return type ? RegisterClass(mono_class_from_mono_type(type)) : -1;
}

std::vector<ManagedHandle> MethodAttributes(MonoMethod* method)
{
	EnterRuntime();
	return method ? MemberAttributeHandles(mono_custom_attrs_from_method(method), mono_method_get_class(method)) : std::vector<ManagedHandle>();
}

} // namespace

void BindMemberFunctions(ManagedFunctions& f)
{
	f.GetMethodInfoNameFptr = [](ManagedHandle h) { MonoMethod* m = Method(h); return m ? String::New(mono_method_get_name(m)) : String(); };
	f.GetMethodInfoFriendlyNameFptr = [](ManagedHandle h) { return FriendlyName(Method(h)); };
	f.GetMethodInfoReturnTypeFptr = [](ManagedHandle h, TypeId* type) {
		MonoMethod* m = Method(h);
		*type = m ? TypeIdOf(mono_signature_get_return_type(mono_method_signature(m))) : -1;
	};
	f.GetMethodInfoParameterTypesFptr = [](ManagedHandle h, TypeId* types, int32_t* count) {
		std::vector<TypeId> ids;
		if (MonoMethod* m = Method(h))
		{
			void* iterator = nullptr;
			while (MonoType* parameter = mono_signature_get_params(mono_method_signature(m), &iterator))
				ids.push_back(TypeIdOf(parameter));
		}
		FillCounted(ids, types, count);
	};
	f.GetMethodInfoAccessibilityFptr = [](ManagedHandle h) { return MethodAccessibility(Method(h)); };
	f.GetMethodInfoAttributesFptr = [](ManagedHandle h, ManagedHandle* handles, int32_t* count) { FillCounted(MethodAttributes(Method(h)), handles, count); };

	f.GetFieldInfoNameFptr = [](ManagedHandle h) { MonoClassField* field = Field(h); return field ? String::New(mono_field_get_name(field)) : String(); };
	f.GetFieldInfoTypeFptr = [](ManagedHandle h, TypeId* type) { MonoClassField* field = Field(h); *type = field ? TypeIdOf(mono_field_get_type(field)) : -1; };
	f.GetFieldInfoAccessibilityFptr = [](ManagedHandle h) {
		MonoClassField* field = Field(h);
		return field ? Accessibility(mono_field_get_flags(field) & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) : TypeAccessibility::Private;
	};
	f.GetFieldInfoIsStaticFptr = [](ManagedHandle h) -> Bool32 { MonoClassField* field = Field(h); return field && (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC); };
	f.GetFieldInfoIsLiteralFptr = [](ManagedHandle h) -> Bool32 { MonoClassField* field = Field(h); return field && (mono_field_get_flags(field) & MONO_FIELD_ATTR_LITERAL); };
	f.GetFieldInfoIsInitOnlyFptr = [](ManagedHandle h) -> Bool32 { MonoClassField* field = Field(h); return field && (mono_field_get_flags(field) & MONO_FIELD_ATTR_INIT_ONLY); };
	f.GetFieldInfoAttributesFptr = [](ManagedHandle h, ManagedHandle* handles, int32_t* count) {
		EnterRuntime();
		MonoClassField* field = Field(h);
		MonoClass* owner = field ? mono_field_get_parent(field) : nullptr;
		FillCounted(field ? MemberAttributeHandles(mono_custom_attrs_from_field(owner, field), owner) : std::vector<ManagedHandle>(), handles, count);
	};

	f.GetPropertyInfoNameFptr = [](ManagedHandle h) { MonoProperty* p = Property(h); return p ? String::New(mono_property_get_name(p)) : String(); };
	f.GetPropertyInfoTypeFptr = [](ManagedHandle h, TypeId* type) {
		MonoProperty* p = Property(h);
		MonoMethod* getter = p ? mono_property_get_get_method(p) : nullptr;
		if (getter)
		{
			*type = TypeIdOf(mono_signature_get_return_type(mono_method_signature(getter)));
			return;
		}
		MonoMethod* setter = p ? mono_property_get_set_method(p) : nullptr;
		void* iterator = nullptr;
		*type = setter ? TypeIdOf(mono_signature_get_params(mono_method_signature(setter), &iterator)) : -1;
	};
	f.GetPropertyInfoHasGetterFptr = [](ManagedHandle h) -> Bool32 { MonoProperty* p = Property(h); return p && mono_property_get_get_method(p); };
	f.GetPropertyInfoHasSetterFptr = [](ManagedHandle h) -> Bool32 { MonoProperty* p = Property(h); return p && mono_property_get_set_method(p); };
	f.GetPropertyInfoGetterAccessibilityFptr = [](ManagedHandle h) { MonoProperty* p = Property(h); return MethodAccessibility(p ? mono_property_get_get_method(p) : nullptr); };
	f.GetPropertyInfoSetterAccessibilityFptr = [](ManagedHandle h) { MonoProperty* p = Property(h); return MethodAccessibility(p ? mono_property_get_set_method(p) : nullptr); };
	f.GetPropertyInfoIsStaticFptr = [](ManagedHandle h) -> Bool32 {
		MonoProperty* p = Property(h);
		if (!p)
			return 0;
		MonoMethod* accessor = mono_property_get_get_method(p);
		return MethodIsStatic(accessor ? accessor : mono_property_get_set_method(p));
	};
	f.GetPropertyInfoAttributesFptr = [](ManagedHandle h, ManagedHandle* handles, int32_t* count) {
		EnterRuntime();
		MonoProperty* p = Property(h);
		MonoClass* owner = p ? mono_property_get_parent(p) : nullptr;
		FillCounted(p ? MemberAttributeHandles(mono_custom_attrs_from_property(owner, p), owner) : std::vector<ManagedHandle>(), handles, count);
	};

	f.GetConstructorInfoFriendlyNameFptr = [](ManagedHandle h) { return FriendlyName(Constructor(h)); };
	f.GetConstructorInfoAccessibilityFptr = [](ManagedHandle h) { return MethodAccessibility(Constructor(h)); };
	f.GetConstructorInfoAttributesFptr = [](ManagedHandle h, ManagedHandle* handles, int32_t* count) { FillCounted(MethodAttributes(Constructor(h)), handles, count); };

	f.GetEventInfoNameFptr = [](ManagedHandle h) { MonoEvent* e = Event(h); return e ? String::New(mono_event_get_name(e)) : String(); };
	f.GetEventInfoFriendlyNameFptr = [](ManagedHandle h) {
		MonoEvent* e = Event(h);
		return e ? String::New(std::string(mono_class_get_name(mono_event_get_parent(e))) + "." + mono_event_get_name(e)) : String();
	};
	f.GetEventInfoHandlerTypeFptr = [](ManagedHandle h, TypeId* type) {
		MonoEvent* e = Event(h);
		MonoMethod* add = e ? mono_event_get_add_method(e) : nullptr;
		void* iterator = nullptr;
		*type = add ? TypeIdOf(mono_signature_get_params(mono_method_signature(add), &iterator)) : -1;
	};
	f.GetEventInfoAccessibilityFptr = [](ManagedHandle h) { MonoEvent* e = Event(h); return MethodAccessibility(e ? mono_event_get_add_method(e) : nullptr); };
	f.GetEventInfoIsStaticFptr = [](ManagedHandle h) -> Bool32 { MonoEvent* e = Event(h); return MethodIsStatic(e ? mono_event_get_add_method(e) : nullptr); };
	f.GetEventInfoAttributesFptr = [](ManagedHandle h, ManagedHandle* handles, int32_t* count) {
		EnterRuntime();
		MonoEvent* e = Event(h);
		MonoClass* owner = e ? mono_event_get_parent(e) : nullptr;
		FillCounted(e ? MemberAttributeHandles(mono_custom_attrs_from_event(owner, e), owner) : std::vector<ManagedHandle>(), handles, count);
	};

	f.GetAttributeFieldValueFptr = [](ManagedHandle h, String name, void* value) {
		EnterRuntime();
		MonoObject* attribute = AttributeObject(h);
		if (!attribute || !name.m_Text)
			return;
		for (MonoClass* klass = mono_object_get_class(attribute); klass; klass = mono_class_get_parent(klass))
			if (MonoClassField* field = mono_class_get_field_from_name(klass, name.m_Text))
			{
				WriteResult(mono_field_get_type(field), mono_field_get_value_object(mono_domain_get(), field, attribute), value);
				return;
			}
	};
	f.GetAttributeTypeFptr = [](ManagedHandle h, TypeId* type) {
		MonoObject* attribute = AttributeObject(h);
		*type = attribute ? RegisterClass(mono_object_get_class(attribute)) : -1;
	};
}

} // namespace Tessel::MonoRuntime
