#pragma once

#include "Tessel/String.h"

#include <string>
#include <string_view>

namespace Vorna::TestSupport {

// A managed string argument that lives as long as the call it is passed to.
class ManagedText
{
public:
	explicit ManagedText(std::string_view text) : m_String(Tessel::String::New(text)) {}
	~ManagedText() { Tessel::String::Free(m_String); }
	ManagedText(const ManagedText&) = delete;
	ManagedText& operator=(const ManagedText&) = delete;

	operator Tessel::String() const { return m_String; }

private:
	Tessel::String m_String;
};

// The text of a managed string a call handed back; the caller owns such a string, so it is freed here.
inline std::string TakeManagedText(Tessel::String returned)
{
	std::string text(returned);
	Tessel::String::Free(returned);
	return text;
}

} // namespace Vorna::TestSupport
