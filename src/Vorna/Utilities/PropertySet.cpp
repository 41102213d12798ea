#include "Vorna/Utilities/PropertySet.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorna::Utils {

namespace {

// Float to integer: toward zero, saturating at the type's limits; NaN gives 0.
template<typename Integer>
Integer SaturatingCast(double value)
{
	if (std::isnan(value))
		return 0;
	if (value <= double(std::numeric_limits<Integer>::min()))
		return std::numeric_limits<Integer>::min();
	if (value >= double(std::numeric_limits<Integer>::max()))
		return std::numeric_limits<Integer>::max();
	return Integer(value);
}

// Bool, integers and floats read as a number; the default for every other kind.
template<typename Number>
Number ConvertNumber(const Value& value, Number defaultValue)
{
	switch (value.GetKind())
	{
		case ValueKind::Int32: return Number(value.GetInt32());
		case ValueKind::Int64:
			if constexpr (std::is_integral_v<Number>)
				return Number(uint64_t(value.GetInt64())); // keeps the low bits, two's complement
			else
				return Number(value.GetInt64());
		case ValueKind::Float32:
		case ValueKind::Float64:
		{
			const double number = value.IsFloat32() ? double(value.GetFloat32()) : value.GetFloat64();
			if constexpr (std::is_integral_v<Number>)
				return SaturatingCast<Number>(number);
			else
				return Number(number);
		}
		default: return defaultValue;
	}
}

bool ConvertToBool(const Value& value)
{
	switch (value.GetKind())
	{
		case ValueKind::Bool: return value.GetBool();
		case ValueKind::Int32: return value.GetInt32() != 0;
		case ValueKind::Int64: return value.GetInt64() != 0;
		case ValueKind::Float32: return value.GetFloat32() != 0.0f;
		case ValueKind::Float64: return value.GetFloat64() != 0.0;
		case ValueKind::Vector:
			if (value.Size() == 1)
				return ConvertToBool(value[0]);
			[[fallthrough]];
		default: throw ValueError("Cannot convert this value to a numeric type");
	}
}

// Case-insensitive byte order, ties broken by length and then by the bytes themselves: a strict
// weak ordering, which the sort needs even for names such as "ab", "a" and "AB".
bool NameLess(const std::string& a, const std::string& b)
{
	if (const int order = String::CompareCase(a, b); order != 0)
		return order < 0;
	if (a.size() != b.size())
		return a.size() < b.size();
	return a < b;
}

Value MakeHandle(std::string_view className, const Value& id)
{
	Value handle = Value::CreateObject(std::string(className));
	handle.AddMember("Id", Value(id.GetInt64()));
	return handle;
}

// One handle object, or an array of them for an array of integers.
Value MakeHandleOrArray(std::string_view className, const Value& source)
{
	if (!source.IsArray())
		return MakeHandle(className, source);

	Value handles = Value::CreateEmptyArray();
	for (uint32_t i = 0; i < source.Size(); i++)
		handles.AddArrayElement(MakeHandle(className, source[i]));
	return handles;
}

const Value& RequireObject(const ValueView& value)
{
	if (!value->IsObject())
		throw ValueError("This type is not an object");
	return *value;
}

} // namespace

PropertySet::PropertySet(const PropertySet& other)
{
	*this = other;
}

PropertySet& PropertySet::operator=(const PropertySet& other)
{
	if (this != &other)
		m_Properties = other.m_Properties ? std::make_unique<std::vector<Property>>(*other.m_Properties) : nullptr;
	return *this;
}

const PropertySet::Property* PropertySet::Find(std::string_view name) const
{
	if (!m_Properties)
		return nullptr;
	const auto found = std::find_if(m_Properties->begin(), m_Properties->end(), [name](const Property& property) { return property.Name == name; });
	return found == m_Properties->end() ? nullptr : &*found;
}

bool PropertySet::HasValue(std::string_view name) const
{
	return Find(name) != nullptr;
}

Value PropertySet::GetValue(std::string_view name) const
{
	return GetValue(name, Value());
}

Value PropertySet::GetValue(std::string_view name, const Value& defaultValue) const
{
	const Property* property = Find(name);
	return property ? property->Value : defaultValue;
}

std::vector<std::string> PropertySet::GetNames() const
{
	std::vector<std::string> names;
	if (m_Properties)
	{
		for (const Property& property : *m_Properties)
			names.push_back(property.Name);
	}
	return names;
}

bool PropertySet::GetBool(std::string_view name, bool defaultValue) const
{
	const Property* property = Find(name);
	return property ? ConvertToBool(property->Value) : defaultValue;
}

float PropertySet::GetFloat(std::string_view name, float defaultValue) const
{
	const Property* property = Find(name);
	return property ? ConvertNumber(property->Value, defaultValue) : defaultValue;
}

double PropertySet::GetDouble(std::string_view name, double defaultValue) const
{
	const Property* property = Find(name);
	return property ? ConvertNumber(property->Value, defaultValue) : defaultValue;
}

int PropertySet::GetInt(std::string_view name, int defaultValue) const
{
	const Property* property = Find(name);
	return property ? ConvertNumber(property->Value, defaultValue) : defaultValue;
}

long long PropertySet::GetInt64(std::string_view name, long long defaultValue) const
{
	const Property* property = Find(name);
	return property ? ConvertNumber(property->Value, defaultValue) : defaultValue;
}

std::string PropertySet::GetString(std::string_view name, std::string_view defaultValue) const
{
	const Property* property = Find(name);
	return std::string(property ? property->Value.GetString() : defaultValue);
}

void PropertySet::SetInternal(std::string_view name, Value value)
{
	if (Property* existing = const_cast<Property*>(Find(name)))
	{
		existing->Value = std::move(value);
		return;
	}
	if (!m_Properties)
		m_Properties = std::make_unique<std::vector<Property>>();
	m_Properties->push_back({ std::string(name), std::move(value) });
}

void PropertySet::Remove(std::string_view name)
{
	if (m_Properties)
		std::erase_if(*m_Properties, [name](const Property& property) { return property.Name == name; });
}

void PropertySet::Sort()
{
	if (m_Properties)
		std::sort(m_Properties->begin(), m_Properties->end(), [](const Property& a, const Property& b) { return NameLess(a.Name, b.Name); });
}

Value PropertySet::ToExternalValue() const
{
	Value object = Value::CreateObject("PropertySet");
	if (m_Properties)
	{
		for (const Property& property : *m_Properties)
			object.AddMember(property.Name, property.Value);
	}
	return object;
}

PropertySet PropertySet::FromExternalValue(const ValueView& value)
{
	PropertySet set;
	if (!value->IsObject() || value->GetObjectClassName() != "PropertySet")
		return set;
	for (uint32_t i = 0; i < value->Size(); i++)
	{
		const Value::Member& member = value->GetObjectMemberAt(i);
		set.Set(member.Name, ValueView(member.Value));
	}
	return set;
}

template<>
void ParseValueOrArray<long long>(PropertySet& set, std::string_view name, const ValueView& value)
{
	set.Set(name, MakeHandleOrArray("AudioAsset", RequireObject(value)["Value"]));
}

void ParseAssetHandle(PropertySet& set, std::string_view name, std::string_view typeName, const ValueView& value)
{
	set.Set(name, MakeHandleOrArray(typeName, *value));
}

void ParseCustomObject(PropertySet& set, std::string_view name, const ValueView& value)
{
	const Value& content = RequireObject(value)["Value"];
	if (content.IsArray())
		return;
	set.Set(name, ParseCustomValueType(content));
}

Value ParseCustomValueType(const ValueView& value)
{
	if (value->IsVoid())
	{
		VN_CORE_WARN("Failed to deserialize custom value type, value is not an object.");
		return {};
	}
	const Value& object = RequireObject(value);
	const Value& typeName = object["TypeName"];
	if (typeName.IsVoid())
		return {};

	Value result = Value::CreateObject(std::string(typeName.GetString()));
	for (uint32_t i = 0; i < object.Size(); i++)
	{
		const Value::Member& member = object.GetObjectMemberAt(i);
		result.AddMember(member.Name, member.Value);
	}
	return result;
}

} // namespace Vorna::Utils
