#include "Tessel/Array.h"
#include "Tessel/ManagedObject.h"
#include "Tessel/Memory.h"
#include "Tessel/Mono/MonoRuntime.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <string_view>
#include <string>
#include <vector>

namespace Tessel::MonoRuntime {

namespace {

bool IsReference(MonoType* type)
{
	return mono_type_is_reference(type);
}

// Elements of a reference type travel as Strings (text) or ManagedObjects (anything else).
bool HoldsReferences(MonoClass* elementClass)
{
	return !mono_class_is_valuetype(elementClass);
}

// A managed array of the array type from a native block (see Array.h for the element forms).
MonoArray* NewArray(MonoType* arrayType, const Array<std::byte>& block)
{
	MonoClass* elementClass = mono_class_get_element_class(mono_class_from_mono_type(arrayType));
	const uintptr_t length = static_cast<uintptr_t>(std::max(block.m_Length, 0));
	MonoArray* managed = mono_array_new(CurrentDomain(), elementClass, length);
	if (!managed || !block.m_Elements || length == 0)
		return managed;
	if (!HoldsReferences(elementClass))
	{
		const int32_t elementSize = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(managed)));
		std::memcpy(mono_array_addr_with_size(managed, elementSize, 0), block.m_Elements, static_cast<size_t>(elementSize) * length);
		return managed;
	}
	// The collector scans this thread's stack conservatively, so the array stays put while the
	// texts are made; setref tells it about each stored reference.
	const bool texts = mono_type_get_type(mono_class_get_type(elementClass)) == MONO_TYPE_STRING;
	for (uintptr_t index = 0; index < length; ++index)
	{
		MonoObject* element = nullptr;
		if (texts)
		{
			const String& text = reinterpret_cast<const String*>(block.m_Elements)[index];
			element = text.m_Text ? reinterpret_cast<MonoObject*>(mono_string_new(CurrentDomain(), text.m_Text)) : nullptr;
		}
		else
			element = HandleTarget(reinterpret_cast<const ManagedObject*>(block.m_Elements)[index].GetHandle());
		mono_array_setref(managed, index, element);
	}
	return managed;
}

// A native block holding a managed array's elements, the caller's to free (Array::Free).
Array<std::byte> ArrayBlock(MonoArray* managed)
{
	Array<std::byte> block;
	MonoClass* elementClass = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(managed)));
	const int32_t length = static_cast<int32_t>(mono_array_length(managed));
	if (!HoldsReferences(elementClass))
	{
		const int32_t elementSize = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(managed)));
		const size_t bytes = static_cast<size_t>(elementSize) * length;
		block.m_Elements = static_cast<std::byte*>(Memory::AllocHGlobal(std::max<size_t>(bytes, 1)));
		if (!block.m_Elements)
			return block;
		if (bytes > 0)
			std::memcpy(block.m_Elements, mono_array_addr_with_size(managed, elementSize, 0), bytes);
		block.m_Length = length;
		return block;
	}
	if (mono_type_get_type(mono_class_get_type(elementClass)) == MONO_TYPE_STRING)
	{
		Array<String> texts = Array<String>::New(length);
		for (int32_t index = 0; index < texts.m_Length; ++index)
			if (MonoString* text = mono_array_get(managed, MonoString*, index))
			{
				char* utf8 = mono_string_to_utf8(text);
				texts[index] = String::New(utf8);
				mono_free(utf8);
			}
		block.m_Elements = reinterpret_cast<std::byte*>(texts.m_Elements);
		block.m_Length = texts.m_Length;
		return block;
	}
	Array<ManagedObject> objects = Array<ManagedObject>::New(length);
	for (int32_t index = 0; index < objects.m_Length; ++index)
		objects[index] = ManagedObject(NewHandle(mono_array_get(managed, MonoObject*, index)), nullptr);
	block.m_Elements = reinterpret_cast<std::byte*>(objects.m_Elements);
	block.m_Length = objects.m_Length;
	return block;
}

// Managed values made for one call; kept alive by the GC handles until the call returns, since
// the collector may run (and move objects) while managed code executes.
class CallArguments
{
public:
	~CallArguments()
	{
		for (uint32_t handle : m_Pins)
			mono_gchandle_free(handle);
	}

	// The pointer mono_runtime_invoke expects for a parameter of this form, from a native argument.
	void* Convert(const ParameterForm& form, const void* argument, ManagedType code)
	{
		const int kind = form.Kind;
		if (kind == MONO_TYPE_STRING || code == ManagedType::String)
		{
			const auto* text = static_cast<const String*>(argument);
			return text->m_Text ? Keep(reinterpret_cast<MonoObject*>(mono_string_new(CurrentDomain(), text->m_Text))) : nullptr;
		}
		if (kind == MONO_TYPE_SZARRAY && code == ManagedType::Unknown)
			return Keep(reinterpret_cast<MonoObject*>(NewArray(form.Type, *static_cast<const Array<std::byte>*>(argument))));
		if (form.IsReference)
			return HandleTarget(*static_cast<ObjectHandle const*>(argument));
		return const_cast<void*>(argument);
	}

private:
	void* Keep(MonoObject* object)
	{
		m_Pins.push_back(mono_gchandle_new(object, true));
		return object;
	}

	std::vector<uint32_t> m_Pins;
};

MonoMethod* FindMethod(MonoClass* klass, const char* name, int32_t argumentCount)
{
	for (; klass; klass = mono_class_get_parent(klass))
		if (MonoMethod* method = mono_class_get_method_from_name(klass, name, argumentCount))
			return method;
	return nullptr;
}

MonoClassField* FindField(MonoClass* klass, const char* name)
{
	for (; klass; klass = mono_class_get_parent(klass))
		if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
			return field;
	return nullptr;
}

MonoProperty* FindProperty(MonoClass* klass, const char* name)
{
	for (; klass; klass = mono_class_get_parent(klass))
		if (MonoProperty* property = mono_class_get_property_from_name(klass, name))
			return property;
	return nullptr;
}

const char* NameText(String name)
{
	return name.m_Text ? name.m_Text : "";
}

// Runs a found method: converts the native arguments to the parameters' forms and writes the
// result (when asked for) into native storage.
void InvokeFound(const MethodCall& call, MonoObject* target, const void** args, const ManagedType* codes, int32_t count, void* result)
{
	MonoMethod* method = call.Method;
	if (!target && !call.IsStatic)
	{
		// The runtime would dereference a null "this" from native code.
		ReportError(std::string("Instance method called without an object: ") + mono_class_get_name(mono_method_get_class(method)) + "." + mono_method_get_name(method));
		return;
	}
	if (static_cast<int32_t>(call.Parameters.size()) != count)
	{
		ReportError(std::string("Method ") + mono_method_get_name(method) + " takes " + std::to_string(call.Parameters.size()) + " arguments, not " + std::to_string(count));
		return;
	}
	if (target && call.IsVirtual)
		method = mono_object_get_virtual_method(target, method);
	// Most calls have a handful of arguments; those need no allocation.
	constexpr int32_t InlineArguments = 8;
	void* inlineConverted[InlineArguments];
	std::vector<void*> spilled(count > InlineArguments ? static_cast<size_t>(count) : 0);
	void** converted = count > InlineArguments ? spilled.data() : inlineConverted;
	CallArguments arguments;
	for (int32_t index = 0; index < count; ++index)
		converted[index] = arguments.Convert(call.Parameters[static_cast<size_t>(index)], args[index], codes[index]);
	MonoObject* exception = nullptr;
	MonoObject* returned = mono_runtime_invoke(method, target, converted, &exception);
	if (exception)
	{
		ReportException(exception);
		return;
	}
	if (result)
		WriteResult(call.ReturnType, returned, result);
}

// The handle of the method a call by name runs on objects of the class; searched for once per
// class, name and parameter count. -1 for none.
ManagedHandle NamedMethodHandle(MonoClass* klass, const char* name, int32_t count)
{
	if (std::optional<ManagedHandle> known = FindNamedMethod(klass, name, count))
		return *known;
	MonoMethod* method = FindMethod(klass, name, count);
	const ManagedHandle handle = method ? RegisterMember(MemberKind::Method, method, mono_method_get_class(method)) : -1;
	RememberNamedMethod(klass, name, count, handle);
	return handle;
}

void Invoke(MonoClass* klass, MonoObject* target, String name, const void** args, const ManagedType* codes, int32_t count, void* result)
{
	EnterRuntime();
	const MethodCall* call = klass ? LookupMethodCall(NamedMethodHandle(klass, NameText(name), count)) : nullptr;
	if (!call)
	{
		ReportError(std::string("Method not found: ") + (klass ? mono_class_get_name(klass) : "(no type)") + "." + NameText(name) + " with " + std::to_string(count) + " arguments");
		return;
	}
	InvokeFound(*call, target, args, codes, count, result);
}

void InvokeHandle(ObjectHandle handle, ManagedHandle methodHandle, const void** args, const ManagedType* codes, int32_t count, void* result)
{
	EnterRuntime();
	const MethodCall* call = LookupMethodCall(methodHandle);
	MonoObject* object = HandleTarget(handle);
	if (!call || !object)
	{
		// A method of an unloaded context, or an object already released.
		ReportError(std::string("Cannot call method handle ") + std::to_string(methodHandle) + (object ? ": the method is gone" : ": the object is gone"));
		return;
	}
	InvokeFound(*call, object, args, codes, count, result);
}

ObjectHandle CreateObject(TypeId id, Bool32, const void** args, const ManagedType* codes, int32_t count)
{
	EnterRuntime();
	MonoClass* klass = LookupClass(id);
	if (!klass)
		return nullptr;
	// Mono would build an object of an abstract class or an open generic type and abort on a class
	// without a parameterless constructor; callers get an empty object and the reason instead.
	const bool openGeneric = std::string_view(mono_class_get_name(klass)).find('`') != std::string_view::npos;
	if ((mono_class_get_flags(klass) & (MONO_TYPE_ATTR_ABSTRACT | MONO_TYPE_ATTR_INTERFACE)) || openGeneric)
	{
		ReportError(std::string("Cannot create an object of the abstract or generic class ") + mono_class_get_name(klass));
		return nullptr;
	}
	MonoObject* object = mono_object_new(CurrentDomain(), klass);
	if (!object)
		return nullptr;
	// Held through a handle from here: the constructor may trigger a collection that moves it.
	ObjectHandle handle = NewHandle(object);
	MonoMethod* constructor = FindMethod(klass, ".ctor", count);
	if (!constructor && count == 0 && mono_class_is_valuetype(klass))
	{
		mono_runtime_object_init(object);
		return handle;
	}
	if (!constructor || mono_method_get_class(constructor) != klass)
	{
		ReportError(std::string("No constructor of ") + mono_class_get_name(klass) + " takes " + std::to_string(count) + " arguments");
		mono_gchandle_free(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
		return nullptr;
	}
	MonoMethodSignature* signature = mono_method_signature(constructor);
	std::vector<void*> converted(static_cast<size_t>(count));
	CallArguments arguments;
	void* iterator = nullptr;
	for (int32_t index = 0; index < count; ++index)
		converted[index] = arguments.Convert(FormOf(mono_signature_get_params(signature, &iterator)), args[index], codes[index]);
	MonoObject* exception = nullptr;
	mono_runtime_invoke(constructor, HandleTarget(handle), converted.data(), &exception);
	if (exception)
	{
		ReportException(exception);
		mono_gchandle_free(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
		return nullptr;
	}
	return handle;
}

void SetField(ObjectHandle handle, String name, void* value)
{
	EnterRuntime();
	MonoObject* object = HandleTarget(handle);
	MonoClassField* field = object ? FindField(mono_object_get_class(object), NameText(name)) : nullptr;
	if (!field)
	{
		ReportError(std::string("Field not found: ") + NameText(name));
		return;
	}
	CallArguments arguments;
	MonoType* type = mono_field_get_type(field);
	void* converted = arguments.Convert(FormOf(type), value, ManagedType::Unknown);
	// References go in as the object itself, values as the address of their bytes.
	mono_field_set_value(object, field, converted);
}

void GetField(ObjectHandle handle, String name, void* value)
{
	EnterRuntime();
	MonoObject* object = HandleTarget(handle);
	MonoClassField* field = object ? FindField(mono_object_get_class(object), NameText(name)) : nullptr;
	if (!field)
	{
		ReportError(std::string("Field not found: ") + NameText(name));
		return;
	}
	MonoObject* boxed = mono_field_get_value_object(CurrentDomain(), field, object);
	WriteResult(mono_field_get_type(field), boxed, value);
}

void SetProperty(ObjectHandle handle, String name, void* value)
{
	EnterRuntime();
	MonoObject* object = HandleTarget(handle);
	MonoProperty* property = object ? FindProperty(mono_object_get_class(object), NameText(name)) : nullptr;
	MonoMethod* setter = property ? mono_property_get_set_method(property) : nullptr;
	if (!setter)
	{
		ReportError(std::string("Settable property not found: ") + NameText(name));
		return;
	}
	void* iterator = nullptr;
	CallArguments arguments;
	void* parameters[] = { arguments.Convert(FormOf(mono_signature_get_params(mono_method_signature(setter), &iterator)), value, ManagedType::Unknown) };
	MonoObject* exception = nullptr;
	mono_property_set_value(property, object, parameters, &exception);
	if (exception)
		ReportException(exception);
}

void GetProperty(ObjectHandle handle, String name, void* value)
{
	EnterRuntime();
	MonoObject* object = HandleTarget(handle);
	MonoProperty* property = object ? FindProperty(mono_object_get_class(object), NameText(name)) : nullptr;
	MonoMethod* getter = property ? mono_property_get_get_method(property) : nullptr;
	if (!getter)
	{
		ReportError(std::string("Readable property not found: ") + NameText(name));
		return;
	}
	MonoObject* exception = nullptr;
	MonoObject* returned = mono_property_get_value(property, object, nullptr, &exception);
	if (exception)
	{
		ReportException(exception);
		return;
	}
	WriteResult(mono_signature_get_return_type(mono_method_signature(getter)), returned, value);
}

} // namespace

void WriteResult(MonoType* type, MonoObject* value, void* storage)
{
	const int kind = mono_type_get_type(type);
	if (kind == MONO_TYPE_VOID || !storage)
		return;
	if (kind == MONO_TYPE_BOOLEAN)
	{
		const uint32_t word = value && *static_cast<uint8_t*>(mono_object_unbox(value)) ? 1 : 0;
		std::memcpy(storage, &word, sizeof(word));
		return;
	}
	if (kind == MONO_TYPE_STRING)
	{
		String text;
		if (value)
		{
			char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(value));
			text = String::New(utf8);
			mono_free(utf8);
		}
		std::memcpy(storage, &text, sizeof(text));
		return;
	}
	if (kind == MONO_TYPE_SZARRAY)
	{
		const Array<std::byte> array = value ? ArrayBlock(reinterpret_cast<MonoArray*>(value)) : Array<std::byte>();
		std::memcpy(storage, &array, sizeof(array));
		return;
	}
	if (IsReference(type))
	{
		ObjectHandle handle = NewHandle(value);
		std::memcpy(storage, &handle, sizeof(handle));
		return;
	}
	if (!value)
		return;
	uint32_t alignment = 0;
	const int32_t size = mono_class_value_size(mono_object_get_class(value), &alignment);
	std::memcpy(storage, mono_object_unbox(value), static_cast<size_t>(size));
}

void BindObjectFunctions(ManagedFunctions& functions)
{
	functions.InvokeStaticMethodFptr = [](TypeId id, String name, const void** args, const ManagedType* codes, int32_t count) {
		Invoke(LookupClass(id), nullptr, name, args, codes, count, nullptr);
	};
	functions.InvokeStaticMethodRetFptr = [](TypeId id, String name, const void** args, const ManagedType* codes, int32_t count, void* result) {
		Invoke(LookupClass(id), nullptr, name, args, codes, count, result);
	};
	functions.CreateObjectFptr = &CreateObject;
	// A copy is a second handle to the same object, never a clone.
	functions.CopyObjectFptr = [](ObjectHandle handle) { return NewHandle(HandleTarget(handle)); };
	functions.InvokeMethodFptr = [](ObjectHandle handle, String name, const void** args, const ManagedType* codes, int32_t count) {
		MonoObject* object = HandleTarget(handle);
		Invoke(object ? mono_object_get_class(object) : nullptr, object, name, args, codes, count, nullptr);
	};
	functions.InvokeMethodRetFptr = [](ObjectHandle handle, String name, const void** args, const ManagedType* codes, int32_t count, void* result) {
		MonoObject* object = HandleTarget(handle);
		Invoke(object ? mono_object_get_class(object) : nullptr, object, name, args, codes, count, result);
	};
	functions.InvokeMethodHandleFptr = &InvokeHandle;
	functions.GetTypeMethodFptr = [](TypeId id, String name, int32_t count, ManagedHandle* method) {
		EnterRuntime();
		MonoClass* klass = LookupClass(id);
		*method = klass ? NamedMethodHandle(klass, NameText(name), count) : -1;
	};
	functions.SetFieldValueFptr = &SetField;
	functions.GetFieldValueFptr = &GetField;
	functions.SetPropertyValueFptr = &SetProperty;
	functions.GetPropertyValueFptr = &GetProperty;
	functions.DestroyObjectFptr = [](ObjectHandle handle) {
		if (handle)
			mono_gchandle_free(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
	};
	functions.GetObjectTypeIdFptr = [](ObjectHandle handle, TypeId* type) {
		MonoObject* object = HandleTarget(handle);
		*type = object ? RegisterClass(mono_object_get_class(object)) : -1;
	};
}

} // namespace Tessel::MonoRuntime
