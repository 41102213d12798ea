#pragma once

#include "Tessel/ManagedType.h"
#include "Tessel/String.h"

#include <cstddef>
#include <cstdint>

namespace Tessel {

struct InternalCall;

using TypeId = int32_t;
using ManagedHandle = int32_t;
using Bool32 = int32_t;
using ObjectHandle = void*;

// One native function pointer per managed entry point. Every Tessel operation past start-up
// reaches managed code through this table only. Counted lists take two calls: a null buffer and
// the count to fill, then a zero-filled buffer of that many handles.
struct ManagedFunctions
{
	// Assembly loader
	int32_t (*CreateAssemblyLoadContextFptr)(String name, String baseDirectory) = nullptr;
	void (*UnloadAssemblyLoadContextFptr)(int32_t contextId) = nullptr;
	int32_t (*LoadAssemblyFptr)(int32_t contextId, String filePath) = nullptr;
	int32_t (*LoadAssemblyFromMemoryFptr)(int32_t contextId, const std::byte* data, int64_t length) = nullptr;
	int32_t (*GetLastLoadStatusFptr)() = nullptr;
	String (*GetAssemblyNameFptr)(int32_t contextId, int32_t assemblyId) = nullptr;
	void (*RunMSBuildFptr)(String solutionPath, Bool32 buildDebug, Bool32* result) = nullptr;

	// Type queries
	void (*GetAssemblyTypesFptr)(int32_t contextId, int32_t assemblyId, TypeId* types, int32_t* count) = nullptr;
	String (*GetFullTypeNameFptr)(TypeId type) = nullptr;
	String (*GetAssemblyQualifiedNameFptr)(TypeId type) = nullptr;
	void (*GetBaseTypeFptr)(TypeId type, TypeId* baseType) = nullptr;
	void (*GetInterfaceTypeCountFptr)(TypeId type, int32_t* count) = nullptr;
	void (*GetInterfaceTypesFptr)(TypeId type, TypeId* interfaces) = nullptr;
	int32_t (*GetTypeSizeFptr)(TypeId type) = nullptr;
	Bool32 (*IsTypeSubclassOfFptr)(TypeId type, TypeId other) = nullptr;
	Bool32 (*IsTypeAssignableToFptr)(TypeId type, TypeId other) = nullptr;
	Bool32 (*IsTypeAssignableFromFptr)(TypeId type, TypeId other) = nullptr;
	Bool32 (*IsTypeSZArrayFptr)(TypeId type) = nullptr;
	void (*GetElementTypeFptr)(TypeId type, TypeId* elementType) = nullptr;
	void (*GetTypeMethodsFptr)(TypeId type, uint32_t bindingFlags, ManagedHandle* handles, int32_t* count) = nullptr;
	void (*GetTypeFieldsFptr)(TypeId type, uint32_t bindingFlags, ManagedHandle* handles, int32_t* count) = nullptr;
	void (*GetTypePropertiesFptr)(TypeId type, uint32_t bindingFlags, ManagedHandle* handles, int32_t* count) = nullptr;
	void (*GetTypeConstructorsFptr)(TypeId type, ManagedHandle* handles, int32_t* count) = nullptr;
	void (*GetTypeEventsFptr)(TypeId type, ManagedHandle* handles, int32_t* count) = nullptr;
	void (*GetTypeNestedTypesFptr)(TypeId type, TypeId* types, int32_t* count) = nullptr;
	Bool32 (*HasTypeAttributeFptr)(TypeId type, TypeId attributeType) = nullptr;
	void (*GetTypeAttributesFptr)(TypeId type, ManagedHandle* handles, int32_t* count) = nullptr;
	ManagedType (*GetTypeManagedTypeFptr)(TypeId type) = nullptr;
	// The method a call by name would run on objects of the type (its own first, then its bases'); -1 for none.
	void (*GetTypeMethodFptr)(TypeId type, String name, int32_t parameterCount, ManagedHandle* method) = nullptr;

	// Static calls
	void (*InvokeStaticMethodFptr)(TypeId type, String method, const void** args, const ManagedType* argTypes, int32_t argCount) = nullptr;
	void (*InvokeStaticMethodRetFptr)(TypeId type, String method, const void** args, const ManagedType* argTypes, int32_t argCount, void* result) = nullptr;

	// Member queries
	String (*GetMethodInfoNameFptr)(ManagedHandle method) = nullptr;
	String (*GetMethodInfoFriendlyNameFptr)(ManagedHandle method) = nullptr;
	void (*GetMethodInfoReturnTypeFptr)(ManagedHandle method, TypeId* type) = nullptr;
	void (*GetMethodInfoParameterTypesFptr)(ManagedHandle method, TypeId* types, int32_t* count) = nullptr;
	TypeAccessibility (*GetMethodInfoAccessibilityFptr)(ManagedHandle method) = nullptr;
	void (*GetMethodInfoAttributesFptr)(ManagedHandle method, ManagedHandle* handles, int32_t* count) = nullptr;
	String (*GetFieldInfoNameFptr)(ManagedHandle field) = nullptr;
	void (*GetFieldInfoTypeFptr)(ManagedHandle field, TypeId* type) = nullptr;
	TypeAccessibility (*GetFieldInfoAccessibilityFptr)(ManagedHandle field) = nullptr;
	Bool32 (*GetFieldInfoIsStaticFptr)(ManagedHandle field) = nullptr;
	Bool32 (*GetFieldInfoIsLiteralFptr)(ManagedHandle field) = nullptr;
	Bool32 (*GetFieldInfoIsInitOnlyFptr)(ManagedHandle field) = nullptr;
	void (*GetFieldInfoAttributesFptr)(ManagedHandle field, ManagedHandle* handles, int32_t* count) = nullptr;
	String (*GetPropertyInfoNameFptr)(ManagedHandle property) = nullptr;
	void (*GetPropertyInfoTypeFptr)(ManagedHandle property, TypeId* type) = nullptr;
	Bool32 (*GetPropertyInfoHasGetterFptr)(ManagedHandle property) = nullptr;
	Bool32 (*GetPropertyInfoHasSetterFptr)(ManagedHandle property) = nullptr;
	TypeAccessibility (*GetPropertyInfoGetterAccessibilityFptr)(ManagedHandle property) = nullptr;
	TypeAccessibility (*GetPropertyInfoSetterAccessibilityFptr)(ManagedHandle property) = nullptr;
	Bool32 (*GetPropertyInfoIsStaticFptr)(ManagedHandle property) = nullptr;
	void (*GetPropertyInfoAttributesFptr)(ManagedHandle property, ManagedHandle* handles, int32_t* count) = nullptr;
	String (*GetConstructorInfoFriendlyNameFptr)(ManagedHandle constructor) = nullptr;
	TypeAccessibility (*GetConstructorInfoAccessibilityFptr)(ManagedHandle constructor) = nullptr;
	void (*GetConstructorInfoAttributesFptr)(ManagedHandle constructor, ManagedHandle* handles, int32_t* count) = nullptr;
	String (*GetEventInfoNameFptr)(ManagedHandle event) = nullptr;
	String (*GetEventInfoFriendlyNameFptr)(ManagedHandle event) = nullptr;
	void (*GetEventInfoHandlerTypeFptr)(ManagedHandle event, TypeId* type) = nullptr;
	TypeAccessibility (*GetEventInfoAccessibilityFptr)(ManagedHandle event) = nullptr;
	Bool32 (*GetEventInfoIsStaticFptr)(ManagedHandle event) = nullptr;
	void (*GetEventInfoAttributesFptr)(ManagedHandle event, ManagedHandle* handles, int32_t* count) = nullptr;
	void (*GetAttributeFieldValueFptr)(ManagedHandle attribute, String fieldName, void* value) = nullptr;
	void (*GetAttributeTypeFptr)(ManagedHandle attribute, TypeId* type) = nullptr;

	// Internal calls
	void (*SetInternalCallsFptr)(int32_t contextId, const InternalCall* calls, int32_t count) = nullptr;

	// Objects
	ObjectHandle (*CreateObjectFptr)(TypeId type, Bool32 weakRef, const void** args, const ManagedType* argTypes, int32_t argCount) = nullptr;
	ObjectHandle (*CopyObjectFptr)(ObjectHandle object) = nullptr;
	void (*InvokeMethodFptr)(ObjectHandle object, String method, const void** args, const ManagedType* argTypes, int32_t argCount) = nullptr;
	void (*InvokeMethodRetFptr)(ObjectHandle object, String method, const void** args, const ManagedType* argTypes, int32_t argCount, void* result) = nullptr;
	// A call of a method found before (GetTypeMethodFptr), without a look-up by name; result may be null.
	void (*InvokeMethodHandleFptr)(ObjectHandle object, ManagedHandle method, const void** args, const ManagedType* argTypes, int32_t argCount, void* result) = nullptr;
	void (*SetFieldValueFptr)(ObjectHandle object, String field, void* value) = nullptr;
	void (*GetFieldValueFptr)(ObjectHandle object, String field, void* value) = nullptr;
	void (*SetPropertyValueFptr)(ObjectHandle object, String property, void* value) = nullptr;
	void (*GetPropertyValueFptr)(ObjectHandle object, String property, void* value) = nullptr;
	void (*DestroyObjectFptr)(ObjectHandle object) = nullptr;
	void (*GetObjectTypeIdFptr)(ObjectHandle object, TypeId* type) = nullptr;

	// Garbage collector
	void (*CollectGarbageFptr)(int32_t generation) = nullptr;
	void (*WaitForPendingFinalizersFptr)() = nullptr;
};

extern ManagedFunctions s_ManagedFunctions;

} // namespace Tessel
