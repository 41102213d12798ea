#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vorna {

// Raised when a value is read or changed as a kind it is not; the text says what went wrong
// ("Value is not a string", "This type is not an object", ...).
class ValueError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

enum class ValueKind : uint8_t
{
	Void,
	Bool,
	Int32,
	Int64,
	Float32,
	Float64,
	String,
	Vector, // a fixed run of primitives of one kind (a float3, a bool4)
	Array,  // any values, kinds may differ
	Object  // a class name and named members in order
};

class Value;

// A dynamic value: void, a primitive, a string, or a tree of vectors, arrays and objects. It owns
// everything it holds; copies are deep. Graph inputs, outputs and variables, property sets and the
// graph files that store them all speak this type. Not locked: one thread at a time.
class Value
{
public:
	struct Member;

	// Void.
	Value() = default;
	Value(bool value) : m_Data(value) {}
	Value(int32_t value) : m_Data(value) {}
	Value(long value) : m_Data(int64_t(value)) {}
	Value(long long value) : m_Data(int64_t(value)) {}
	Value(float value) : m_Data(value) {}
	Value(double value) : m_Data(value) {}
	Value(const char* text) : m_Data(std::string(text)) {}
	Value(std::string_view text) : m_Data(std::string(text)) {}
	Value(std::string text) : m_Data(std::move(text)) {}

	// A vector of primitives, all of one kind; throws ValueError otherwise.
	static Value CreateVector(std::vector<Value> elements);
	template<typename T>
	static Value CreateVector(std::initializer_list<T> elements) { return CreateVector(std::vector<Value>(elements.begin(), elements.end())); }
	static Value CreateEmptyArray();
	static Value CreateArray(std::vector<Value> elements);
	static Value CreateObject(std::string className);

	ValueKind GetKind() const { return ValueKind(m_Data.index()); }
	bool IsVoid() const { return GetKind() == ValueKind::Void; }
	bool IsBool() const { return GetKind() == ValueKind::Bool; }
	bool IsInt32() const { return GetKind() == ValueKind::Int32; }
	bool IsInt64() const { return GetKind() == ValueKind::Int64; }
	bool IsFloat32() const { return GetKind() == ValueKind::Float32; }
	bool IsFloat64() const { return GetKind() == ValueKind::Float64; }
	bool IsString() const { return GetKind() == ValueKind::String; }
	bool IsVector() const { return GetKind() == ValueKind::Vector; }
	bool IsArray() const { return GetKind() == ValueKind::Array; }
	bool IsObject() const { return GetKind() == ValueKind::Object; }
	// Bool, integer or float.
	bool IsPrimitive() const { return GetKind() >= ValueKind::Bool && GetKind() <= ValueKind::Float64; }

	// The stored value of exactly that kind; throws ValueError ("Value is not a ...") otherwise.
	bool GetBool() const;
	int32_t GetInt32() const;
	int64_t GetInt64() const;
	float GetFloat32() const;
	double GetFloat64() const;
	std::string_view GetString() const;

	// Elements of a vector or array, members of an object; 0 for anything else.
	uint32_t Size() const;
	// An element of a vector or array; throws ValueError for other kinds or an index out of range.
	const Value& operator[](uint32_t index) const;
	Value& operator[](uint32_t index);
	// Appends to an array; throws ValueError when this is not an array.
	void AddArrayElement(Value element);

	// The object's class name; throws ValueError ("This type is not an object") for other kinds.
	std::string_view GetObjectClassName() const;
	// False for a missing member and for values that are not objects.
	bool HasObjectMember(std::string_view name) const;
	// The named member, or a void value when the object has none; throws ValueError when this is
	// not an object.
	const Value& operator[](std::string_view name) const;
	// Appends a member (an existing member of that name stays, shadowing the new one in lookups);
	// throws ValueError when this is not an object.
	void AddMember(std::string name, Value member);
	// Replaces the named member's value, or appends it; throws ValueError when this is not an object.
	void SetMember(std::string_view name, Value member);
	// The member at that position; throws ValueError for other kinds or an index out of range.
	const Member& GetObjectMemberAt(uint32_t index) const;

	bool operator==(const Value& other) const;

	// A reference to a void value that lives for the whole program.
	static const Value& Void();

private:
	struct VectorData
	{
		std::vector<Value> Elements;
		bool operator==(const VectorData&) const;
	};
	struct ArrayData
	{
		std::vector<Value> Elements;
		bool operator==(const ArrayData&) const;
	};
	struct ObjectData
	{
		std::string ClassName;
		std::vector<Member> Members;
		bool operator==(const ObjectData&) const;
	};

	const std::vector<Value>& Elements() const;
	const ObjectData& Object() const;
	ObjectData& Object();

	// The order follows ValueKind.
	std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, VectorData, ArrayData, ObjectData> m_Data;
};

struct Value::Member
{
	std::string Name;
	Vorna::Value Value;

	bool operator==(const Member&) const = default;
};

// A non-owning, read-only handle to a value, for passing values around without copying them.
// An empty view reads as void. The value must outlive the view.
class ValueView
{
public:
	ValueView() = default;
	ValueView(const Value& value) : m_Value(&value) {}

	const Value& Get() const { return m_Value ? *m_Value : Value::Void(); }
	const Value& operator*() const { return Get(); }
	const Value* operator->() const { return &Get(); }

private:
	const Value* m_Value = nullptr;
};

} // namespace Vorna
