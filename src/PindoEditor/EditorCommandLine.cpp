#include "PindoEditor/EditorCommandLine.h"

#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Log.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace Vorna {

namespace {

constexpr std::string_view DeepLinkScheme = "pindoengine://";
constexpr const char* LogTag = "PindoEditor";
constexpr uint64_t MaxFrameRate = 1000;

// The option's text read as a port: a decimal number from its start (leading spaces and one sign
// allowed, stopping at the first other character; no digits read as 0). Empty text gives 0 without
// a word; a number outside 1..65535 gives 0 with a warning.
uint16_t ReadPort(std::string_view option, std::string_view text)
{
	if (text.empty())
		return 0;
	const std::string copy(text);
	const long long value = std::strtoll(copy.c_str(), nullptr, 10);
	if (value < 1 || value > 65535)
	{
		VN_CORE_WARN_TAG(LogTag, "--{}={} out of range (1..65535), ignored", option, text);
		return 0;
	}
	return uint16_t(value);
}

std::optional<uint64_t> ReadFrameCount(std::string_view text)
{
	uint64_t frames = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
	if (error != std::errc() || end != text.data() + text.size() || frames == 0)
		return std::nullopt;
	return frames;
}

std::string FindDeepLink(int argc, const char* const* argv)
{
	for (int i = 1; i < argc; ++i)
	{
		if (std::string_view(argv[i]).starts_with(DeepLinkScheme))
			return argv[i];
	}
	return {};
}

// The first positional argument, unless it is a deep link; then a first argument that is neither
// an option nor a deep link wins, and an empty first argument means no project.
std::string ChooseProjectPath(int argc, const char* const* argv, const std::vector<std::string_view>& positional)
{
	std::string path;
	if (!positional.empty() && !positional.front().starts_with(DeepLinkScheme))
		path = positional.front();
	if (argc < 2)
		return path;
	const std::string_view first = argv[1];
	if (first.empty())
		return {};
	if (!first.starts_with("-") && !first.starts_with(DeepLinkScheme))
		return std::string(first);
	return path;
}

} // namespace

EditorCommandLine ParseEditorCommandLine(int argc, const char* const* argv)
{
	// "headless" and "no-gpu" are switches, so a project path after them stays a project path.
	const CommandLineParser parser(argc, argv, { "headless", "no-gpu" }, false);
	EditorCommandLine commandLine;
	commandLine.PendingDeepLink = FindDeepLink(argc, argv);

	const std::vector<std::string_view> positional = parser.GetRawArgs();
	if (positional.size() >= 2)
		VN_CORE_WARN("More than one project path specified, using `{}'", positional.front());
	commandLine.WorkingDirectory = parser.GetOpt("C");
	commandLine.Headless = parser.HaveOpt("headless");
	commandLine.NoGpu = parser.HaveOpt("no-gpu");

	const std::string_view tcpText = parser.GetOpt("mcp");
	// A headless run, typically one of several tests at once, may ask for ports nobody else holds.
	if (commandLine.Headless && tcpText == "0")
		commandLine.EphemeralPorts = true;
	else
		commandLine.TcpPort = ReadPort("mcp", tcpText);
	commandLine.HttpPort = ReadPort("mcp-http", parser.GetOpt("mcp-http"));
	if (commandLine.HttpPort == 0 && commandLine.TcpPort >= 1 && commandLine.TcpPort <= 65534)
		commandLine.HttpPort = uint16_t(commandLine.TcpPort + 1);

	if (parser.HaveOpt("frames"))
	{
		const std::string_view framesText = parser.GetOpt("frames");
		if (const std::optional<uint64_t> frames = ReadFrameCount(framesText))
			commandLine.FrameLimit = *frames;
		else
			VN_CORE_WARN_TAG(LogTag, "--frames={} is not a whole number of frames above 0, ignored", framesText);
	}

	if (parser.HaveOpt("fps"))
	{
		const std::string_view fpsText = parser.GetOpt("fps");
		const std::optional<uint64_t> fps = ReadFrameCount(fpsText);
		if (fps && *fps <= MaxFrameRate)
			commandLine.FrameRate = uint32_t(*fps);
		else
			VN_CORE_WARN_TAG(LogTag, "--fps={} is not a whole number from 1 to {}, ignored", fpsText, MaxFrameRate);
	}
	commandLine.McpTokenFile = parser.GetOpt("mcp-token-file");

	commandLine.ProjectPath = ChooseProjectPath(argc, argv, positional);
	return commandLine;
}

} // namespace Vorna
