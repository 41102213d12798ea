#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The tree JSON reader: the whole text is parsed and validated at once into a tree that can be
// read in any order and as often as wanted. A DomParser holds one tree at a time; Parse and
// ParseFile end every element, array and string view of the previous tree. Element handles are
// small and copyable (they never copy the tree). Nothing here logs or throws. One thread at a time.

namespace SimdjsonBridge {

class DomArray;

namespace Detail {
struct DomParserState;
struct DomElementState;

// What every tree handle holds: a small record naming one element of the tree, or none for an
// empty or failed handle. Copying copies the record, never the tree.
class DomHandle
{
public:
	// False for an empty handle and for a failed parse, lookup or conversion.
	bool IsValid() const { return m_State != nullptr; }

protected:
	DomHandle();
	explicit DomHandle(std::unique_ptr<DomElementState> state);
	~DomHandle();
	DomHandle(const DomHandle& other);
	DomHandle& operator=(const DomHandle& other);
	DomHandle(DomHandle&& other) noexcept;
	DomHandle& operator=(DomHandle&& other) noexcept;

	std::unique_ptr<DomElementState> m_State;
};
} // namespace Detail

// One element of a DomParser's tree.
class DomElement : public Detail::DomHandle
{
public:
	DomElement() = default;

	// The member of an object element (keys compared after decoding, first match wins); an invalid
	// element when this one is invalid, not an object, or lacks the key.
	DomElement operator[](std::string_view key) const;
	// Whether this is an object with a member named `key`.
	bool HasField(std::string_view key) const;
	// Whether this is an object.
	bool IsObject() const;
	// The decoded string (a view into the tree); `def` for anything else.
	std::string_view GetString(std::string_view def = {}) const;
	// An integer within the signed 64-bit range; `def` for anything else.
	long long GetInt64(long long def = 0) const;
	// Any number converted to double; `def` for anything else.
	double GetDouble(double def = 0.0) const;
	// true or false; `def` for anything else.
	bool GetBool(bool def = false) const;
	// This element as an array; an invalid DomArray when it is not one.
	DomArray GetArray() const;
	// Calls fn(key, member) for each member of an object element in document order until it
	// returns false; nothing for any other element.
	void ForEachField(const std::function<bool(std::string_view, const DomElement&)>& fn) const;

private:
	friend class DomParser;
	friend class DomArray;
	using DomHandle::DomHandle;
};

// An array element of a DomParser's tree.
class DomArray : public Detail::DomHandle
{
public:
	DomArray() = default;

	// The number of elements; 0 for an invalid handle. The tree counts in 24 bits, so at most 16,777,215.
	size_t Size() const;
	// Calls fn with each element in order until it returns false.
	void ForEach(const std::function<bool(const DomElement&)>& fn) const;

private:
	friend class DomElement;
	using DomHandle::DomHandle;
};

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
	// Why the last Parse or ParseFile failed, in simdjson's words; empty after a success.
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
