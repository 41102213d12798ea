#pragma once

#include "Vorna/Core/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna::Utils {

// An ordered list of uniquely named dynamic values: the inputs, outputs and local variables of a
// graph. Names are case-sensitive; storing under an existing name replaces the value in place.
// The list is allocated on the first insertion, so an unused set costs one pointer. Lookups are
// linear. Not locked: one thread at a time.
class PropertySet
{
public:
	struct Property
	{
		std::string Name;
		Vorna::Value Value;
	};

	PropertySet() = default;
	PropertySet(const PropertySet& other);
	PropertySet& operator=(const PropertySet& other);
	PropertySet(PropertySet&& other) noexcept = default;
	PropertySet& operator=(PropertySet&& other) noexcept = default;
	~PropertySet() = default;

	bool IsEmpty() const { return Size() == 0; }
	size_t Size() const { return m_Properties ? m_Properties->size() : 0; }
	bool HasValue(std::string_view name) const;
	// A copy of the stored value; void (or the default) when the name is absent.
	Value GetValue(std::string_view name) const;
	Value GetValue(std::string_view name, const Value& defaultValue) const;
	// The names in stored order.
	std::vector<std::string> GetNames() const;

	// Typed reads: the default when the name is absent or the stored kind does not convert.
	// GetBool throws ValueError for a value that is not numeric (a one-element vector converts its
	// element); GetString throws ValueError for a value that is not a string.
	bool GetBool(std::string_view name, bool defaultValue) const;
	float GetFloat(std::string_view name, float defaultValue) const;
	double GetDouble(std::string_view name, double defaultValue) const;
	int GetInt(std::string_view name, int defaultValue) const;
	long long GetInt64(std::string_view name, long long defaultValue) const;
	std::string GetString(std::string_view name, std::string_view defaultValue) const;

	void Set(std::string_view name, Value value) { SetInternal(name, std::move(value)); }
	// Stores a deep copy of the viewed value.
	void Set(std::string_view name, const ValueView& value) { SetInternal(name, value.Get()); }
	void Set(std::string_view name, int value) { SetInternal(name, Value(int32_t(value))); }
	void Set(std::string_view name, long value) { SetInternal(name, Value(value)); }
	void Set(std::string_view name, long long value) { SetInternal(name, Value(value)); }
	void Set(std::string_view name, float value) { SetInternal(name, Value(value)); }
	void Set(std::string_view name, double value) { SetInternal(name, Value(value)); }
	void Set(std::string_view name, bool value) { SetInternal(name, Value(value)); }
	void Set(std::string_view name, const char* value) { SetInternal(name, Value(value)); }
	void Set(std::string_view name, std::string_view value) { SetInternal(name, Value(value)); }
	void Set(std::string_view name, const std::string& value) { SetInternal(name, Value(value)); }
	// Replaces the named entry's value in place, or appends a new entry.
	void SetInternal(std::string_view name, Value value);
	// Removes the named entry; nothing happens when it is absent.
	void Remove(std::string_view name);
	// Orders the entries by name ignoring ASCII case; names equal but for case, or where one is
	// a case-insensitive prefix of the other, keep a fixed order (shorter first, then by bytes).
	void Sort();

	// One object of class "PropertySet" with a member per entry, in order.
	Value ToExternalValue() const;
	// The set an external value describes; empty for anything but an object of class "PropertySet".
	static PropertySet FromExternalValue(const ValueView& value);

private:
	const Property* Find(std::string_view name) const;

	std::unique_ptr<std::vector<Property>> m_Properties;
};

// Stores under `name` an object of class "AudioAsset" with the member "Id" taken from the object
// member "Value" (a 64-bit integer), or an array of such objects when "Value" is an array of them.
// Throws ValueError for any other shape, storing nothing.
template<typename T>
void ParseValueOrArray(PropertySet& set, std::string_view name, const ValueView& value);
template<>
void ParseValueOrArray<long long>(PropertySet& set, std::string_view name, const ValueView& value);

// Stores under `name` an object of class `typeName` with the member "Id" from a 64-bit integer, or
// an array of such objects from an array of integers. Throws ValueError otherwise, storing nothing.
void ParseAssetHandle(PropertySet& set, std::string_view name, std::string_view typeName, const ValueView& value);

// Stores under `name` the custom value held in the object member "Value" (see
// ParseCustomValueType); stores nothing when that member is an array. Throws ValueError when the
// value is not an object.
void ParseCustomObject(PropertySet& set, std::string_view name, const ValueView& value);

// A copy of an object naming its class in the string member "TypeName", with that class name and
// every member. Void for a void value (logged) and for an object without "TypeName"; throws
// ValueError for other kinds or a "TypeName" that is not a string.
Value ParseCustomValueType(const ValueView& value);

} // namespace Vorna::Utils
