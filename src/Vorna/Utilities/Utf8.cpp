#include "Vorna/Utilities/Utf8.h"

#include <cstdint>

namespace Vorna {

namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The range the second byte of a sequence must lie in: narrower than 0x80..0xBF after the lead
// bytes whose plain range would admit overlong forms, surrogates or values above U+10FFFF.
void SecondByteRange(uint8_t lead, uint8_t& low, uint8_t& high)
{
	low = 0x80;
	high = 0xBF;
	if (lead == 0xE0)
		low = 0xA0;
	else if (lead == 0xED)
		high = 0x9F;
	else if (lead == 0xF0)
		low = 0x90;
	else if (lead == 0xF4)
		high = 0x8F;
}

} // namespace

void DecodeUtf8(std::string_view text, std::u32string& out)
{
	const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
	const size_t size = text.size();
	size_t at = 0;
	while (at < size)
	{
		const uint8_t lead = bytes[at];
		if (lead < 0x80)
		{
			out.push_back(char32_t(lead));
			++at;
			continue;
		}
		size_t length = 0;
		char32_t value = 0;
		if (lead >= 0xC2 && lead <= 0xDF)
		{
			length = 2;
			value = lead & 0x1F;
		}
		else if (lead >= 0xE0 && lead <= 0xEF)
		{
			length = 3;
			value = lead & 0x0F;
		}
		else if (lead >= 0xF0 && lead <= 0xF4)
		{
			length = 4;
			value = lead & 0x07;
		}
		else
		{
			// A continuation byte without a lead, C0/C1 (always overlong) or F5..FF.
			out.push_back(ReplacementCharacter);
			++at;
			continue;
		}

		uint8_t low = 0, high = 0;
		SecondByteRange(lead, low, high);
		size_t taken = 1;
		bool complete = true;
		for (; taken < length; ++taken)
		{
			if (at + taken >= size)
			{
				complete = false;
				break;
			}
			const uint8_t next = bytes[at + taken];
			const bool fits = taken == 1 ? next >= low && next <= high : IsContinuation(next);
			if (!fits)
			{
				complete = false;
				break;
			}
			value = (value << 6) | (next & 0x3F);
		}
		out.push_back(complete ? value : ReplacementCharacter);
		at += taken;
	}
}

} // namespace Vorna
