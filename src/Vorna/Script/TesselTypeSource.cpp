#include "Vorna/Script/TesselTypeSource.h"

#include "Vorna/Script/ScriptEngine.h"

#include "Tessel/MemberInfo.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

namespace Vorna {

namespace {

std::string Text(Tessel::String text)
{
	std::string copy = text;
	Tessel::String::Free(text);
	return copy;
}

ReflectedAccessibility Access(Tessel::TypeAccessibility accessibility) { return static_cast<ReflectedAccessibility>(accessibility); }

bool IsValid(const Tessel::Type* type) { return type && type->GetTypeId() != -1; }

ReflectedTypeName NameOf(Tessel::Type* type)
{
	if (!IsValid(type))
		return {};
	ReflectedTypeName name { true, Text(type->GetFullName()), type->IsSZArray(), {} };
	if (name.IsSZArray)
		if (Tessel::Type& element = type->GetElementType(); IsValid(&element))
			name.ElementFullName = Text(element.GetFullName());
	return name;
}

void DescribeMethods(Tessel::Type& type, ReflectedType& out)
{
	for (Tessel::ConstructorInfo& constructor : type.GetConstructors())
		out.Constructors.push_back({ Access(constructor.GetAccessibility()), Text(constructor.GetFriendlyName()) });
	for (Tessel::MethodInfo& method : type.GetMethods(0))
	{
		ReflectedMethod& described = out.Methods.emplace_back();
		described.Name = Text(method.GetName());
		described.Accessibility = Access(method.GetAccessibility());
		described.ReturnType = NameOf(&method.GetReturnType());
		for (Tessel::Type* parameter : method.GetParameterTypes())
			described.ParameterTypes.push_back(NameOf(parameter));
	}
}

void DescribeData(Tessel::Type& type, ReflectedType& out)
{
	for (Tessel::PropertyInfo& property : type.GetProperties(0))
	{
		ReflectedProperty& described = out.Properties.emplace_back();
		described.Name = Text(property.GetName());
		described.Type = NameOf(&property.GetType());
		described.HasGetter = property.HasGetter();
		described.HasSetter = property.HasSetter();
		// An accessor that does not exist has no accessibility to ask for.
		if (described.HasGetter)
			described.GetterAccessibility = Access(property.GetGetterAccessibility());
		if (described.HasSetter)
			described.SetterAccessibility = Access(property.GetSetterAccessibility());
		described.IsStatic = property.IsStatic();
	}
	for (Tessel::FieldInfo& field : type.GetFields(0))
		out.Fields.push_back({ Text(field.GetName()), NameOf(&field.GetType()), Access(field.GetAccessibility()), field.IsStatic(), field.IsLiteral(),
			field.IsInitOnly() });
	for (Tessel::EventInfo& event : type.GetEvents())
		out.Events.push_back({ Access(event.GetAccessibility()), Text(event.GetFriendlyName()) });
}

} // namespace

std::optional<ScriptTypeSource::TypeId> TesselTypeSource::FindType(const std::string& fullName) const
{
	const Tessel::Type* type = ScriptEngine::GetInstance().GetTypeByName(fullName);
	return IsValid(type) ? std::optional(type->GetTypeId()) : std::nullopt;
}

std::vector<ScriptTypeSource::TypeId> TesselTypeSource::GetAllLoadedTypes() const
{
	std::vector<TypeId> ids;
	for (const Tessel::Type* type : ScriptEngine::GetInstance().GetAllLoadedTypes())
		if (IsValid(type))
			ids.push_back(type->GetTypeId());
	return ids;
}

std::string TesselTypeSource::GetFullName(TypeId type) const
{
	const Tessel::Type* found = Tessel::TypeCache::Get().GetTypeByID(type);
	return IsValid(found) ? Text(found->GetFullName()) : std::string();
}

ReflectedType TesselTypeSource::Describe(TypeId id) const
{
	ReflectedType described;
	Tessel::Type* type = Tessel::TypeCache::Get().GetTypeByID(id);
	if (!IsValid(type))
		return described;
	described.FullName = Text(type->GetFullName());
	described.Base = NameOf(&type->GetBaseType());
	DescribeMethods(*type, described);
	DescribeData(*type, described);
	for (Tessel::Type* nested : type->GetNestedTypes())
		described.NestedTypes.push_back(NameOf(nested));
	return described;
}

void TesselTypeSource::Install() { ScriptTypeSource::Set(std::make_shared<const TesselTypeSource>()); }

void TesselTypeSource::Uninstall() { ScriptTypeSource::Set(nullptr); }

} // namespace Vorna
