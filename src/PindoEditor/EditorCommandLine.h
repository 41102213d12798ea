#pragma once

#include <cstdint>
#include <string>

namespace Vorna {

// What the editor program's command line asks for.
//
// Forms: "--name=value", or "-name"/"--name" followed by its value as the next argument that does
// not begin with "-"; "--headless" never takes a value. Options: "C <folder>" (working directory),
// "mcp" and "mcp-http" (MCP ports, 1 to 65535), "mcp-token-file" (the file holding the MCP HTTP
// bearer token), "headless", "no-gpu" (no graphics device, even headless), "frames" (frames to run before closing), "fps" (frames per second of
// a headless run); the first positional argument is the project to open, and an argument beginning with
// "pindoengine://" is a sign-in deep link.
struct EditorCommandLine
{
	std::string ProjectPath;      // used as given (a relative path resolves against the working directory); empty when none
	std::string PendingDeepLink;  // the first "pindoengine://" argument; empty when none
	std::string WorkingDirectory; // the "C" option; empty when not given
	uint16_t TcpPort = 0;         // MCP TCP port; 0 when not given or not valid
	uint16_t HttpPort = 0;        // MCP HTTP port; TcpPort + 1 unless given; 0 when neither is
	// "--mcp=0" with "--headless": the MCP servers take free ports the system picks.
	bool EphemeralPorts = false;
	// Run without a window: the "headless" option (the program also runs so when there is no
	// display to open a window on).
	bool Headless = false;
	// Run without a graphics device: the "no-gpu" switch. A headless run otherwise renders on a
	// headless device when one can be created.
	bool NoGpu = false;
	uint64_t FrameLimit = 0;      // close after this many frames; 0 runs until closed
	uint32_t FrameRate = 0;       // frames per second of a headless run; 0 for the default
	std::string McpTokenFile;     // the "mcp-token-file" option; empty when not given
};

// Reads the program's arguments. Values that cannot be used are logged as warnings and ignored:
// ports outside 1..65535 ("[PindoEditor] --mcp=... out of range (1..65535), ignored"), a frame
// count that is not a whole number above 0; more than one project path names the first
// ("More than one project path specified, using `...'"). Main thread, after the core started.
EditorCommandLine ParseEditorCommandLine(int argc, const char* const* argv);

} // namespace Vorna
