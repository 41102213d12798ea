#pragma once

#include <cstddef>
#include <string_view>

namespace Tessel::Memory {

// C allocator blocks that either side may free. Null when out of memory.
void* AllocHGlobal(size_t size);
void FreeHGlobal(void* memory);
// A zero-filled copy of the text up to its first NUL, one byte longer; null when out of memory.
char* StringToCoTaskMemAuto(std::string_view text);
void FreeCoTaskMem(void* memory);

} // namespace Tessel::Memory
