#pragma once

// What the on-demand reader's handles hold. The reading paths are inline (ParserInline.h), so the
// library's cursors are held by value and a read compiles down to the library's own code; a handle
// that only named an out-of-line record cost a call and a copy through memory on every value.

#include "Vorna/SimdjsonBridge/Error.h"
#include "Vorna/SimdjsonBridge/TextStorage.h"

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace SimdjsonBridge {

namespace Detail {

namespace od = simdjson::ondemand;

struct ParserState;

// The object or array that the root turned out to be, entered once and kept: entering a container
// a second time would make the library take its middle for its start.
struct EnteredRoot
{
	enum class Kind : uint8_t
	{
		None,
		Object,
		Array
	};

	Kind Entered = Kind::None;
	od::object Object;
	od::array Array;
};

// One indexed document. Every operation of a handle first checks that the document's cursor is
// still alive: a structural fault met by an earlier read abandons the cursor, and the library must
// not be driven any further over it.
struct DocumentState
{
	ParserState* Owner = nullptr;
	// mutable: the library's liveness check is not const, though it changes nothing.
	mutable od::document Json;
	bool Valid = false;
	EnteredRoot Root;

	bool IsAlive() const { return Json.is_alive(); }
};

// A parser's library state, its copy of the current text, the storage of decoded strings and its
// document.
struct ParserState
{
	od::parser Json{ simdjson::SIMDJSON_MAXSIZE_BYTES };
	// The current text followed by SIMDJSON_PADDING zero bytes; a byte order mark stays in front of
	// InputOffset.
	std::unique_ptr<char[]> Input;
	size_t InputCapacity = 0;
	size_t InputOffset = 0;
	size_t InputLength = 0;
	TextStorage Text;
	// The parser's one document, kept here so that a parse allocates nothing.
	DocumentState CurrentDocument;

	// Decodes a JSON string whose raw text is at most `rawBytes` long into the text storage.
	bool Unescape(od::raw_json_string raw, size_t rawBytes, std::string_view& out)
	{
		// The library may write a whole block past the decoded text.
		uint8_t* cursor = Text.Reserve(rawBytes + simdjson::SIMDJSON_PADDING);
		if (!cursor || Json.unescape(raw, cursor).get(out) != simdjson::SUCCESS)
			return false;
		Text.Commit(cursor);
		return true;
	}
};

// How far a Value has been read, which decides what its cursor holds.
enum class Stage : uint8_t
{
	Unread,     // the value
	ScalarRead, // the value, which the cursor has moved past: it may be read again, but a lookup
	            // would make the library resume an object that is not there
	InObject,   // the object it turned out to be, entered once and kept as the root is
	InArray,    // the array it turned out to be, likewise
	Spent       // a container taken whole as raw text
};

// The library's cursor at one place of a document: a value, or the object or array it turned out
// to be. All three are plain copyable records.
union Cursor
{
	Cursor() : Value() {}

	od::value Value;
	od::object Object;
	od::array Array;
};

struct HandleAccess;

// What every on-demand handle holds: its document and its place there or, for an empty or failed
// handle, no document and the Error to pass on. Move-only; a moved-from handle is empty, so that
// no place is ever read through two handles.
class Handle
{
public:
	// True when the handle refers to a value and carries no Error.
	bool IsValid() const { return m_Document != nullptr; }
	// The handle's Error; NotFound for an empty handle.
	Error GetError() const { return m_Document ? Error::None : m_Error; }

protected:
	Handle() = default;
	explicit Handle(Error error) : m_Error(error) {}
	~Handle() = default;
	Handle(Handle&& other) noexcept
		: m_Document(other.m_Document), m_Cursor(other.m_Cursor), m_Error(other.m_Error), m_Stage(other.m_Stage)
	{
		other.Clear();
	}
	Handle& operator=(Handle&& other) noexcept
	{
		if (this != &other)
		{
			m_Document = other.m_Document;
			m_Cursor = other.m_Cursor;
			m_Error = other.m_Error;
			m_Stage = other.m_Stage;
			other.Clear();
		}
		return *this;
	}

	DocumentState* m_Document = nullptr;
	Cursor m_Cursor;                 // meaningful only with a document
	Error m_Error = Error::NotFound; // meaningful only without a document
	Stage m_Stage = Stage::Unread;   // a Value's; an Object or Array keeps its container from the start

private:
	friend struct HandleAccess;

	void Clear()
	{
		m_Document = nullptr;
		m_Error = Error::NotFound;
	}
};

} // namespace Detail
} // namespace SimdjsonBridge
