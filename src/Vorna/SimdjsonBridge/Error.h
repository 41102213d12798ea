#pragma once

#include <cstdint>

namespace SimdjsonBridge {

// The result code of on-demand JSON reads.
enum class Error : uint8_t
{
	None = 0,
	InvalidDocument = 1, // the handle comes from a Document whose parse failed
	NotFound = 2,        // an empty handle, an absent field, or a lookup in something that is not an object
	WrongType = 3        // the value exists but is of another kind, or its text is malformed
};

} // namespace SimdjsonBridge
