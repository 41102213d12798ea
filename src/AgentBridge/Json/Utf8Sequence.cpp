#include "AgentBridge/Json/Utf8Sequence.h"

namespace Vorna::Json {

size_t MeasureUtf8Sequence(std::string_view text, size_t at, size_t& badLength)
{
	const auto lead = static_cast<unsigned char>(text[at]);
	size_t length = 0;
	unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
	if (lead >= 0xC2 && lead <= 0xDF)
		length = 2;
	else if (lead >= 0xE0 && lead <= 0xEF)
	{
		length = 3;
		low = lead == 0xE0 ? 0xA0 : 0x80; // below: overlong
		high = lead == 0xED ? 0x9F : 0xBF; // above: surrogates
	}
	else if (lead >= 0xF0 && lead <= 0xF4)
	{
		length = 4;
		low = lead == 0xF0 ? 0x90 : 0x80; // below: overlong
		high = lead == 0xF4 ? 0x8F : 0xBF; // above: beyond U+10FFFF
	}
	else
	{
		badLength = 1;
		return 0;
	}

	size_t taken = 1;
	for (; taken < length && at + taken < text.size(); ++taken)
	{
		const auto byte = static_cast<unsigned char>(text[at + taken]);
		if (byte < low || byte > high)
			break;
		low = 0x80;
		high = 0xBF;
	}
	if (taken == length)
		return length;
	badLength = taken;
	return 0;
}

} // namespace Vorna::Json
