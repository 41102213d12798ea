#pragma once

#include <simdjson.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The tree JSON reader: the whole text is parsed and validated at once into a tree that can be
// read in any order and as often as wanted. A DomParser holds one tree at a time; Parse and
// ParseFile end every element, array and string view of the previous tree. Element handles are
// small and copyable (they never copy the tree). Nothing here logs or throws. One thread at a time.
// The reading paths are inline: a handle holds the library's element by value, so a read costs
// what the library's own read costs.

namespace SimdjsonBridge {

class DomArray;

namespace Detail {
struct DomParserState;

// What every tree handle holds: the library's element (the tree and an index into it) and whether
// there is one. Copying copies this small record, never the tree; a moved-from handle is empty.
class DomHandle
{
public:
	// False for an empty handle and for a failed parse, lookup or conversion.
	bool IsValid() const { return m_Valid; }

protected:
	DomHandle() = default;
	explicit DomHandle(simdjson::dom::element element) : m_Element(element), m_Valid(true) {}
	~DomHandle() = default;
	DomHandle(const DomHandle& other) = default;
	DomHandle& operator=(const DomHandle& other) = default;
	DomHandle(DomHandle&& other) noexcept : m_Element(other.m_Element), m_Valid(std::exchange(other.m_Valid, false)) {}
	DomHandle& operator=(DomHandle&& other) noexcept
	{
		if (this != &other)
		{
			m_Element = other.m_Element;
			m_Valid = std::exchange(other.m_Valid, false);
		}
		return *this;
	}

	simdjson::dom::element m_Element; // meaningful only when valid
	bool m_Valid = false;
};
} // namespace Detail

// One element of a DomParser's tree.
class DomElement : public Detail::DomHandle
{
public:
	DomElement() = default;

	// The member of an object element (keys compared after decoding, first match wins); an invalid
	// element when this one is invalid, not an object, or lacks the key.
	DomElement operator[](std::string_view key) const
	{
		simdjson::dom::element member;
		return FindMember(key, member) ? DomElement(member) : DomElement();
	}
	// Whether this is an object with a member named `key`.
	bool HasField(std::string_view key) const
	{
		simdjson::dom::element member;
		return FindMember(key, member);
	}
	// Whether this is an object.
	bool IsObject() const { return m_Valid && m_Element.is_object(); }
	// The decoded string (a view into the tree); `def` for anything else.
	std::string_view GetString(std::string_view def = {}) const { return ReadOr<std::string_view>(def); }
	// An integer within the signed 64-bit range; `def` for anything else.
	long long GetInt64(long long def = 0) const { return ReadOr<int64_t>(def); }
	// Any number converted to double; `def` for anything else.
	double GetDouble(double def = 0.0) const { return ReadOr<double>(def); }
	// true or false; `def` for anything else.
	bool GetBool(bool def = false) const { return ReadOr<bool>(def); }
	// This element as an array; an invalid DomArray when it is not one.
	DomArray GetArray() const;
	// Calls fn(key, member) for each member of an object element in document order until it
	// returns false; nothing for any other element.
	void ForEachField(const std::function<bool(std::string_view, const DomElement&)>& fn) const;

private:
	friend class DomParser;
	friend class DomArray;
	using DomHandle::DomHandle;

	bool FindMember(std::string_view key, simdjson::dom::element& member) const
	{
		return m_Valid && m_Element.at_key(key).get(member) == simdjson::SUCCESS;
	}

	template<typename T>
	T ReadOr(T def) const
	{
		T value{};
		if (!m_Valid || m_Element.get(value) != simdjson::SUCCESS)
			return def;
		return value;
	}
};

// An array element of a DomParser's tree.
class DomArray : public Detail::DomHandle
{
public:
	DomArray() = default;

	// The number of elements; 0 for an invalid handle. The tree counts in 24 bits, so at most 16,777,215.
	size_t Size() const { return m_Valid ? Elements().size() : 0; }
	// Calls fn with each element in order until it returns false.
	void ForEach(const std::function<bool(const DomElement&)>& fn) const;
	// The same for any callable, which the compiler can inline into the walk.
	template<typename Fn>
		requires std::is_invocable_r_v<bool, Fn&, const DomElement&>
	void ForEach(Fn&& fn) const
	{
		Walk(fn);
	}

private:
	friend class DomElement;
	using DomHandle::DomHandle;

	template<typename Fn>
	void Walk(Fn& fn) const
	{
		if (!m_Valid)
			return;
		for (simdjson::dom::element element : Elements())
		{
			if (!fn(DomElement(element)))
				return;
		}
	}

	// DomArray handles are made only from array elements.
	simdjson::dom::array Elements() const { return m_Element.get_array().value_unsafe(); }
};

inline DomArray DomElement::GetArray() const
{
	return m_Valid && m_Element.is_array() ? DomArray(m_Element) : DomArray();
}

// The tree parser. Documents up to 4,294,967,295 bytes, nesting up to 1024.
class DomParser
{
public:
	DomParser();
	~DomParser();
	DomParser(DomParser&& other) noexcept;
	DomParser& operator=(DomParser&& other) noexcept;

	// Parses and validates the whole text; the root, or an invalid element on any fault. The text is
	// parsed in place when its string has 64 spare bytes behind it, else copied first; it is not
	// referenced after the call.
	DomElement Parse(const std::string& json);
	// The same over a whole file; an invalid element when it cannot be read or parsed.
	DomElement ParseFile(const std::string& path);
	// The library's message for the last failed Parse or ParseFile; empty after a success.
	std::string_view GetLastError() const;

private:
	std::unique_ptr<Detail::DomParserState> m_State;
};

// The member's text when it is a non-empty string; `def` otherwise (absent, another kind, empty,
// or `object` invalid or not an object).
std::string DomGetString(const DomElement& object, std::string_view key, const std::string& def);
// As DomElement::GetInt64 on the member; `def` when absent.
long long DomGetInt(const DomElement& object, std::string_view key, long long def);
// As DomElement::GetDouble on the member; `def` when absent.
double DomGetDouble(const DomElement& object, std::string_view key, double def);
// As DomElement::GetBool on the member; `def` when absent.
bool DomGetBool(const DomElement& object, std::string_view key, bool def);

} // namespace SimdjsonBridge
