#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vorna {

// Names the frames of a crash dump (docs/CrashDumpFormat.md) from the modules' debug information.
// Runs in the supervising process, never in the one that died: reading debug information needs
// the heap, files and time a crashing process does not have.
class DumpSymbolizer
{
public:
	// The dump's text with " in <function> at <file>:<line>" (or " in <function> (<module>)"
	// without line information) after each frame that could be named; frames of modules whose
	// file is gone or has another build id stay bare. Empty when the text is not a dump.
	static std::optional<std::string> Symbolize(std::string_view dumpText);

	// Symbolizes a dump file in place (through a temporary sibling). False (logged) when the file
	// cannot be read, is not a dump or cannot be replaced; the file is then unchanged.
	static bool SymbolizeFile(const std::filesystem::path& dump);
};

} // namespace Vorna
