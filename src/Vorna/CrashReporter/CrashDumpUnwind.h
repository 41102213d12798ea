#pragma once

// The frame walk both dump paths share: the fatal path from a signal's context, the request path
// from the calling thread. Inline and free of allocation, locks and stdio, so the signal handler's
// object stays signal-safe. Include only after <libunwind.h> with UNW_LOCAL_ONLY defined.

#include <cstdint>

namespace Vorna::CrashDump {

// Records the instruction pointers from `cursor` outwards into `frames`; returns how many.
inline uint32_t CollectFrames(unw_cursor_t& cursor, uintptr_t* frames, uint32_t maxFrames)
{
	uint32_t count = 0;
	do
	{
		unw_word_t ip = 0;
		if (unw_get_reg(&cursor, UNW_REG_IP, &ip) != 0 || ip == 0)
			break;
		frames[count++] = static_cast<uintptr_t>(ip);
	} while (count < maxFrames && unw_step(&cursor) > 0);
	return count;
}

} // namespace Vorna::CrashDump
