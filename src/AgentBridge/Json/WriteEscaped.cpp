#include "AgentBridge/Json/WriteEscaped.h"

#include "AgentBridge/Json/Utf8Sequence.h"

#include <ostream>

namespace Vorna::Json {

namespace {

void WriteEscapedAscii(std::ostream& out, unsigned char byte)
{
	static constexpr char HexDigits[] = "0123456789abcdef";
	switch (byte)
	{
	case '"': out << "\\\""; return;
	case '\\': out << "\\\\"; return;
	case '\n': out << "\\n"; return;
	case '\r': out << "\\r"; return;
	case '\t': out << "\\t"; return;
	default: break;
	}
	if (byte < 0x20)
	{
		const char escape[] = { '\\', 'u', '0', '0', HexDigits[byte >> 4], HexDigits[byte & 0xF] };
		out.write(escape, sizeof(escape));
	}
	else
	{
		out.put(static_cast<char>(byte));
	}
}

} // namespace

std::ostream& WriteEscaped(std::ostream& out, std::string_view text)
{
	for (size_t at = 0; at < text.size();)
	{
		const auto byte = static_cast<unsigned char>(text[at]);
		if (byte < 0x80)
		{
			WriteEscapedAscii(out, byte);
			++at;
			continue;
		}
		size_t badLength = 0;
		if (const size_t length = MeasureUtf8Sequence(text, at, badLength))
		{
			out.write(text.data() + at, std::streamsize(length));
			at += length;
		}
		else
		{
			out << ReplacementEscape;
			at += badLength;
		}
	}
	return out;
}

} // namespace Vorna::Json
