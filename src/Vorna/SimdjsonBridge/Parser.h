#pragma once

#include "Vorna/SimdjsonBridge/Error.h"
#include "Vorna/SimdjsonBridge/OnDemandState.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

// The on-demand JSON reader: the text is indexed once and values are decoded lazily through one
// forward cursor per document. Nothing here logs or throws; every failure shows as an invalid
// handle, an Error code, a default value or an empty view.
//
// Reading rules every caller keeps:
// - A Parser holds one document at a time: Parse and ParseFile end every Document, handle and
//   string view taken from the previous one. A handle lives no longer than its Document.
// - Reading moves forward only. A container's handle is read before any later lookup or iteration
//   step in an enclosing object, and is not used after one. Lookups among the fields of one object
//   may come in any order. A failed read consumes nothing, so another getter may be tried.
// - A structural fault met by any read ends the reading of that document: every later read fails.
// - Decoded strings get storage of their own, so reading a value again never writes past a buffer.
//
// A parser and everything taken from it are used by one thread at a time. The reading paths are
// inline (ParserInline.h): a read costs what the library's own read costs.

namespace SimdjsonBridge {

class Object;
class Array;
class Document;

// One JSON value inside a Document. Every operation except IsValid and GetError first passes on
// the handle's own Error (NotFound for an empty handle). An Error* argument may be null; when it is
// not, it is always written (None on success). A getter returns its default on any failure.
class Value : public Detail::Handle
{
public:
	Value() = default;

	// The decoded string (escapes resolved); empty with WrongType when not a string or its escapes
	// do not decode. The view lives as long as the document.
	std::string_view GetString(Error* error = nullptr);
	// A JSON integer from -2^63 to 2^63-1; `def` with WrongType otherwise (fraction, exponent, string...).
	long long GetInt64(long long def = 0, Error* error = nullptr);
	// A JSON integer from 0 to 2^64-1; `def` with WrongType otherwise.
	unsigned long long GetUInt64(unsigned long long def = 0, Error* error = nullptr);
	// Any JSON number as the nearest double; `def` with WrongType otherwise.
	double GetDouble(double def = 0.0, Error* error = nullptr);
	// The literal true or false; `def` with WrongType otherwise.
	bool GetBool(bool def = false, Error* error = nullptr);
	// The value's JSON text including the whitespace after it; a container is consumed by this.
	// Empty with WrongType when the text is malformed.
	std::string_view GetRawJson(Error* error = nullptr);

	// The field of this object value; a Value carrying NotFound when absent or not an object.
	Value operator[](std::string_view key);
	Value FindField(std::string_view key);
	// This value as an Object; carries WrongType when it is not an object.
	Object AsObject();
	// This value as an Array; carries WrongType when it is not an array.
	Array GetArray();

private:
	friend struct Detail::HandleAccess;
	using Handle::Handle;
};

// A JSON object inside a Document.
class Object : public Detail::Handle
{
public:
	Object() = default;

	// The field as a Value; a Value carrying NotFound when absent. Keys match their raw text byte
	// for byte (a key written with an escape matches only that spelling). The search starts after
	// the cursor and wraps around, so fields may be looked up in any order.
	Value operator[](std::string_view key);
	Value FindField(std::string_view key);

	// Calls fn(key, value) for each field in document order, from the first field even after
	// lookups, until it returns false. Keys are decoded; a field whose key does not decode is
	// skipped. Malformed text ends the walk silently.
	void ForEachField(const std::function<bool(std::string_view, Value)>& fn);
	// The same for any callable, which the compiler can inline into the walk.
	template<typename Fn>
		requires std::is_invocable_r_v<bool, Fn&, std::string_view, Value>
	void ForEachField(Fn&& fn) { WalkFields(fn); }

private:
	friend struct Detail::HandleAccess;
	using Handle::Handle;

	template<typename Fn>
	void WalkFields(Fn& fn);
};

// A JSON array inside a Document.
class Array : public Detail::Handle
{
public:
	Array() = default;

	// Calls fn(element) for each element in order, from the first one at every call, until it
	// returns false. Malformed text ends the walk silently.
	void ForEach(const std::function<bool(Value)>& fn);
	// The same for any callable, which the compiler can inline into the walk.
	template<typename Fn>
		requires std::is_invocable_r_v<bool, Fn&, Value>
	void ForEach(Fn&& fn) { Walk(fn); }

private:
	friend struct Detail::HandleAccess;
	using Handle::Handle;

	template<typename Fn>
	void Walk(Fn& fn);
};

// One indexed JSON text of a Parser, which holds it: a Document lives no longer than its Parser,
// and the next parse ends it.
class Document
{
public:
	Document();
	~Document();
	Document(Document&& other) noexcept;
	Document& operator=(Document&& other) noexcept;

	// True when indexing succeeded. Faults further in are found only when read.
	bool IsValid() const;

	// The root object's field; InvalidDocument for an invalid document, NotFound when the root is
	// not an object, the key is absent or the text is malformed.
	Value operator[](std::string_view key);
	Value FindField(std::string_view key);
	// The root as an Object; InvalidDocument, or WrongType when the root is not an object.
	Object AsObject();
	// The root as an Array; InvalidDocument, or WrongType when the root is not an array.
	Array GetArray();

private:
	friend struct Detail::HandleAccess;
	explicit Document(Detail::DocumentState* state) : m_State(state) {}
	// The root entered as an object or array, once: false when it is the other kind.
	bool EnterRootObject();
	bool EnterRootArray();

	Detail::DocumentState* m_State = nullptr; // the parser's; null for a document that failed early
};

// The on-demand parser: keeps its own padded copy of the current text and working buffers that
// grow to the largest document seen. Documents up to 4,294,967,295 bytes, nesting up to 1024.
class Parser
{
public:
	// `capacity` is a size hint in bytes; it bounds nothing.
	explicit Parser(size_t capacity = 1024 * 1024);
	~Parser();
	Parser(Parser&& other) noexcept;
	Parser& operator=(Parser&& other) noexcept;

	// Copies the text (the caller may free it at once), skips a UTF-8 byte order mark and indexes
	// it. The Document is invalid for empty or whitespace-only text, gross faults, text over the
	// size limit or exhausted memory.
	Document Parse(std::string_view json);
	Document Parse(const std::string& json);
	Document Parse(const char* json);
	// The same over a whole file read in binary; invalid when it cannot be opened, sized or read.
	Document ParseFile(const std::string& path);

private:
	std::unique_ptr<Detail::ParserState> m_State;
};

// Free getters over an object field, each looking the key up as Object::operator[] does.

// `def` when the field is absent or `object` is invalid; the decoded text when it is a string; an
// empty string when it is present but not a string or its escapes do not decode.
std::string GetString(Object& object, std::string_view key, const std::string& def);
// `def` when absent; otherwise Value::GetDouble with `def` as its default, narrowed to float.
float GetFloat(Object& object, std::string_view key, float def);
// The integer when it fits in an int; `def` when absent, not an integer, or out of the int range
// (4294967297 is not 1).
int GetInt(Object& object, std::string_view key, int def);
// The literal's value, else `def`.
bool GetBool(Object& object, std::string_view key, bool def);

} // namespace SimdjsonBridge

#include "Vorna/SimdjsonBridge/ParserInline.h"
