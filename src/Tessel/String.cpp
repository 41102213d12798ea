#include "Tessel/String.h"

#include "Tessel/Memory.h"

#include <cstring>

namespace Tessel {

String String::New(const char* text)
{
	return New(text ? std::string_view(text) : std::string_view());
}

String String::New(std::string_view text)
{
	String string;
	string.m_Text = Memory::StringToCoTaskMemAuto(text);
	return string;
}

void String::Free(String& string)
{
	Memory::FreeCoTaskMem(string.m_Text);
	string.m_Text = nullptr;
}

void String::Assign(std::string_view text)
{
	Free(*this);
	m_Text = Memory::StringToCoTaskMemAuto(text);
}

bool String::operator==(const String& other) const
{
	if (m_Text == other.m_Text)
		return true;
	if (!m_Text || !other.m_Text)
		return false;
	return std::strcmp(m_Text, other.m_Text) == 0;
}

bool String::operator==(std::string_view other) const
{
	if (!m_Text)
		return other.empty();
	return std::string_view(m_Text) == other;
}

} // namespace Tessel
