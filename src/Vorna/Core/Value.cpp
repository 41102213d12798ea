#include "Vorna/Core/Value.h"

#include <algorithm>
#include <utility>

namespace Vorna {

namespace {

template<typename T>
const T& GetAs(const auto& data, const char* error)
{
	if (const T* value = std::get_if<T>(&data))
		return *value;
	throw ValueError(error);
}

} // namespace

Value Value::CreateVector(std::vector<Value> elements)
{
	const bool uniformPrimitives = std::all_of(elements.begin(), elements.end(), [&](const Value& element) {
		return element.IsPrimitive() && element.GetKind() == elements.front().GetKind();
	});
	if (!uniformPrimitives)
		throw ValueError("Vector elements must be primitives of one kind");
	Value vector;
	vector.m_Data = VectorData{ std::move(elements) };
	return vector;
}

Value Value::CreateEmptyArray()
{
	return CreateArray({});
}

Value Value::CreateArray(std::vector<Value> elements)
{
	Value array;
	array.m_Data = ArrayData{ std::move(elements) };
	return array;
}

Value Value::CreateObject(std::string className)
{
	Value object;
	object.m_Data = ObjectData{ std::move(className), {} };
	return object;
}

const Value& Value::Void()
{
	static const Value s_Void;
	return s_Void;
}

bool Value::GetBool() const { return GetAs<bool>(m_Data, "Value is not a bool"); }
int32_t Value::GetInt32() const { return GetAs<int32_t>(m_Data, "Value is not an int32"); }
int64_t Value::GetInt64() const { return GetAs<int64_t>(m_Data, "Value is not an int64"); }
float Value::GetFloat32() const { return GetAs<float>(m_Data, "Value is not a float32"); }
double Value::GetFloat64() const { return GetAs<double>(m_Data, "Value is not a float64"); }
std::string_view Value::GetString() const { return GetAs<std::string>(m_Data, "Value is not a string"); }

const std::vector<Value>& Value::Elements() const
{
	if (const VectorData* vector = std::get_if<VectorData>(&m_Data))
		return vector->Elements;
	return GetAs<ArrayData>(m_Data, "This type is not a vector or array").Elements;
}

const Value::ObjectData& Value::Object() const
{
	return GetAs<ObjectData>(m_Data, "This type is not an object");
}

Value::ObjectData& Value::Object()
{
	return const_cast<ObjectData&>(std::as_const(*this).Object());
}

uint32_t Value::Size() const
{
	if (IsVector() || IsArray())
		return uint32_t(Elements().size());
	if (IsObject())
		return uint32_t(Object().Members.size());
	return 0;
}

const Value& Value::operator[](uint32_t index) const
{
	const std::vector<Value>& elements = Elements();
	if (index >= elements.size())
		throw ValueError("Index out of range");
	return elements[index];
}

Value& Value::operator[](uint32_t index)
{
	return const_cast<Value&>(std::as_const(*this)[index]);
}

void Value::AddArrayElement(Value element)
{
	if (ArrayData* array = std::get_if<ArrayData>(&m_Data))
		array->Elements.push_back(std::move(element));
	else
		throw ValueError("This type is not an array");
}

std::string_view Value::GetObjectClassName() const
{
	return Object().ClassName;
}

bool Value::HasObjectMember(std::string_view name) const
{
	const ObjectData* object = std::get_if<ObjectData>(&m_Data);
	return object && std::any_of(object->Members.begin(), object->Members.end(), [name](const Member& member) { return member.Name == name; });
}

const Value& Value::operator[](std::string_view name) const
{
	for (const Member& member : Object().Members)
	{
		if (member.Name == name)
			return member.Value;
	}
	return Void();
}

void Value::AddMember(std::string name, Value member)
{
	Object().Members.push_back({ std::move(name), std::move(member) });
}

void Value::SetMember(std::string_view name, Value member)
{
	std::vector<Member>& members = Object().Members;
	const auto existing = std::find_if(members.begin(), members.end(), [name](const Member& entry) { return entry.Name == name; });
	if (existing != members.end())
		existing->Value = std::move(member);
	else
		members.push_back({ std::string(name), std::move(member) });
}

const Value::Member& Value::GetObjectMemberAt(uint32_t index) const
{
	const std::vector<Member>& members = Object().Members;
	if (index >= members.size())
		throw ValueError("Index out of range");
	return members[index];
}

bool Value::operator==(const Value& other) const
{
	return m_Data == other.m_Data;
}

bool Value::VectorData::operator==(const VectorData&) const = default;
bool Value::ArrayData::operator==(const ArrayData&) const = default;
bool Value::ObjectData::operator==(const ObjectData&) const = default;

} // namespace Vorna
