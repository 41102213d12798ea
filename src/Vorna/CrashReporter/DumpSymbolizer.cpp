#include "Vorna/CrashReporter/DumpSymbolizer.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <elfutils/libdwfl.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <sstream>
#include <vector>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Crash";
constexpr std::string_view DumpMagic = "VornaDump 1\n";

struct ModuleLine
{
	uint64_t Start = 0;
	uint64_t Bias = 0;
	std::string BuildId;
	std::string Path;
};

bool ParseHex(std::string_view text, uint64_t& value)
{
	if (text.starts_with("0x"))
		text.remove_prefix(2);
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
	return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "Module <start> <end> <bias> <build id> <path>"; the path is the rest of the line.
std::optional<ModuleLine> ParseModule(std::string_view line)
{
	if (!line.starts_with("Module "))
		return std::nullopt;
	line.remove_prefix(7);
	std::string_view fields[4];
	for (std::string_view& field : fields)
	{
		const size_t space = line.find(' ');
		if (space == std::string_view::npos)
			return std::nullopt;
		field = line.substr(0, space);
		line.remove_prefix(space + 1);
	}
	ModuleLine module;
	uint64_t end = 0;
	if (!ParseHex(fields[0], module.Start) || !ParseHex(fields[1], end) || !ParseHex(fields[2], module.Bias) || line.empty())
		return std::nullopt;
	module.BuildId = fields[3];
	module.Path = line;
	return module;
}

// "  #<n> 0x<address>" with nothing after it; the frame number and address.
std::optional<std::pair<uint32_t, uint64_t>> ParseBareFrame(std::string_view line)
{
	if (!line.starts_with("  #"))
		return std::nullopt;
	line.remove_prefix(3);
	const size_t space = line.find(' ');
	if (space == std::string_view::npos)
		return std::nullopt;
	uint32_t index = 0;
	uint64_t address = 0;
	const std::string_view number = line.substr(0, space);
	if (std::from_chars(number.data(), number.data() + number.size(), index).ec != std::errc() || !ParseHex(line.substr(space + 1), address))
		return std::nullopt;
	return std::pair { index, address };
}

std::string BuildIdText(Dwfl_Module* module)
{
	const unsigned char* bits = nullptr;
	GElf_Addr vaddr = 0;
	const int length = dwfl_module_build_id(module, &bits, &vaddr);
	std::string text;
	for (int i = 0; i < length; i++)
		text += fmt::format("{:02x}", bits[i]);
	return text.empty() ? "-" : text;
}

std::string Demangle(const char* name)
{
	int status = 0;
	std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
	return status == 0 && demangled ? demangled.get() : name;
}

class DebugInfo
{
public:
	explicit DebugInfo(const std::vector<ModuleLine>& modules)
	{
		static const Dwfl_Callbacks callbacks = {
			.find_elf = nullptr,
			.find_debuginfo = dwfl_standard_find_debuginfo,
			.section_address = dwfl_offline_section_address,
			.debuginfo_path = nullptr,
		};
		m_Dwfl = dwfl_begin(&callbacks);
		if (!m_Dwfl)
			return;
		dwfl_report_begin(m_Dwfl);
		for (const ModuleLine& line : modules)
		{
			Dwfl_Module* module = dwfl_report_elf(m_Dwfl, line.Path.c_str(), line.Path.c_str(), -1, line.Bias, false);
			// A rebuilt or replaced file would name the wrong functions: better none.
			if (module && line.BuildId != "-" && BuildIdText(module) != line.BuildId)
				m_Mismatched.push_back(module);
		}
		dwfl_report_end(m_Dwfl, nullptr, nullptr);
	}

	~DebugInfo()
	{
		if (m_Dwfl)
			dwfl_end(m_Dwfl);
	}

	DebugInfo(const DebugInfo&) = delete;
	DebugInfo& operator=(const DebugInfo&) = delete;

	// " in <function> at <file>:<line>", or shorter forms; empty when nothing is known.
	std::string Describe(uint64_t address) const
	{
		if (!m_Dwfl)
			return {};
		Dwfl_Module* module = dwfl_addrmodule(m_Dwfl, address);
		if (!module || std::find(m_Mismatched.begin(), m_Mismatched.end(), module) != m_Mismatched.end())
			return {};
		const char* function = dwfl_module_addrname(module, address);
		std::string text = function ? " in " + Demangle(function) : std::string();
		int lineNumber = 0;
		const char* source = nullptr;
		if (Dwfl_Line* line = dwfl_module_getsrc(module, address))
			source = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr);
		if (source)
			return text + fmt::format(" at {}:{}", source, lineNumber);
		const char* moduleName = dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
		return text.empty() ? text : text + fmt::format(" ({})", moduleName ? moduleName : "?");
	}

private:
	Dwfl* m_Dwfl = nullptr;
	std::vector<Dwfl_Module*> m_Mismatched;
};

std::vector<std::string_view> SplitLines(std::string_view text)
{
	std::vector<std::string_view> lines;
	while (!text.empty())
	{
		const size_t end = text.find('\n');
		lines.push_back(text.substr(0, end));
		text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
	}
	return lines;
}

} // namespace

std::optional<std::string> DumpSymbolizer::Symbolize(std::string_view dumpText)
{
	if (!dumpText.starts_with(DumpMagic))
		return std::nullopt;
	const std::vector<std::string_view> lines = SplitLines(dumpText);
	std::vector<ModuleLine> modules;
	for (std::string_view line : lines)
	{
		if (std::optional<ModuleLine> module = ParseModule(line))
			modules.push_back(std::move(*module));
	}

	const DebugInfo debugInfo(modules);
	std::string result;
	result.reserve(dumpText.size() * 2);
	for (std::string_view line : lines)
	{
		result += line;
		if (const auto frame = ParseBareFrame(line))
		{
			// A return address points after its call, possibly at the next line or function; the
			// call itself lies one byte before. Frame 0 is where the thread actually was.
			const uint64_t lookup = frame->first == 0 ? frame->second : frame->second - 1;
			result += debugInfo.Describe(lookup);
		}
		result += '\n';
	}
	return result;
}

bool DumpSymbolizer::SymbolizeFile(const std::filesystem::path& dump)
{
	const std::optional<std::string> text = FileSystem::ReadTextFile(dump);
	if (!text)
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot read the crash dump {}", dump.string());
		return false;
	}
	const std::optional<std::string> symbolized = Symbolize(*text);
	if (!symbolized)
	{
		VN_CORE_ERROR_TAG(LogTag, "{} is not a crash dump", dump.string());
		return false;
	}
	if (const std::error_code error = WriteFileAtomically(dump, *symbolized, MissingFolders::Fail))
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot write the symbolized crash dump {}: {}", dump.string(), error.message());
		return false;
	}
	return true;
}

} // namespace Vorna
