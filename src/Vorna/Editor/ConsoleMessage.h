#pragma once

#include <cstdint>
#include <string>

namespace Vorna {

// Which console log a message belongs to: engine messages (editor core and hub loggers) or
// application messages (editor application logger).
enum class EditorLogType : uint32_t
{
	Core = 0,
	App = 1
};

// Level bits of ConsoleMessage::Flags.
namespace ConsoleMessageFlags {
inline constexpr int16_t Info = 1;
inline constexpr int16_t Warning = 2;
inline constexpr int16_t Error = 4;
} // namespace ConsoleMessageFlags

// One entry of the editor's log console.
struct ConsoleMessage
{
	std::string ShortMessage; // one-line form of LongMessage
	std::string LongMessage;  // the full formatted message, line end included
	int16_t Flags = 0;        // ConsoleMessageFlags bits
	int64_t Time = 0;         // seconds since the epoch
	EditorLogType Type = EditorLogType::Core;
	uint64_t Sequence = 0; // running number given by the editor log, from 0
};

} // namespace Vorna
