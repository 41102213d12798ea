#pragma once

#include <cstdint>
#include <filesystem>
#include <source_location>
#include <string>
#include <string_view>

namespace Vorna {

enum class MessageDialogType : int32_t
{
	Error = 0,
	Question = 1
};

// Answers of Platform::ShowMessageDialog.
namespace MessageDialogResult {
inline constexpr int32_t Shown = 0;
inline constexpr int32_t Yes = 1;
inline constexpr int32_t No = 2;
} // namespace MessageDialogResult

// Static operating-system services: clock, message dialogs, environment, debugger check,
// raw standard-error output, local date-time stamps and the check of a system call's result.
// None of them logs, except ErrnoResult.
class Platform
{
public:
	// Picks the monotonic clock (the realtime clock where it is missing) and records the start.
	// Main thread, once, before any other thread exists.
	static void Init();
	// Seconds since Init.
	static double GetTime();

	// Shows a modal dialog through the desktop's dialog programs (zenity, then kdialog) and waits
	// for it to close. Without a display or a dialog program the title and message go to standard
	// error. Returns MessageDialogResult: Yes or No for a question (No when nobody could be asked),
	// Shown for an error. Any thread.
	static int32_t ShowMessageDialog(const std::string& title, const std::string& message, MessageDialogType type);

	// The variable's value; empty when it is not set.
	static std::string GetEnvironmentVariable(const std::string& name);
	// The value when the variable is set and not empty, otherwise the fallback.
	static std::string GetEnvironmentVariable(const std::string& name, const std::string& fallback);
	// True only when the variable is set and its value is not empty.
	static bool HasEnvironmentVariable(const std::string& name);
	// Sets the variable in this process's environment (children started later inherit it).
	// False when the name is invalid or the system refused.
	static bool SetProcessEnvironmentVariable(const std::string& name, const std::string& value);
	// Nothing outlives the process on this platform: the same as SetProcessEnvironmentVariable.
	static bool SetPersistentEnvironmentVariable(const std::string& name, const std::string& value);
	static bool UnsetProcessEnvironmentVariable(const std::string& name);

	// True when a tracer (debugger) is attached to this process.
	static bool IsDebuggerAttached();

	// Writes the bytes as they are to standard error with one unbuffered write.
	static void WriteDebugTrace(std::string_view text);

	// Local date and time now as twelve digits: year, month, day, hour, minute.
	static std::string GetCurrentDateTimeString();
	static uint64_t GetCurrentDateTimeU64();

	// True when `failed` is false; otherwise logs "<file>:<line> <expression>: <errno text>" at
	// error level and returns false. Reads errno before anything else.
	static bool ErrnoResult(std::string_view expression, bool failed, std::source_location location = std::source_location::current());

	// True when a desktop session can be reached: WAYLAND_DISPLAY is set, or DISPLAY names an X
	// server that accepts a connection. Any thread; never logs.
	static bool IsDisplayReachable();

	// Writes a PNG picture of the largest viewable top-level window of process `pid` (X11, the
	// window's _NET_WM_PID; the first on a tie) to `file`; falls back to CaptureScreenshot when
	// no such window can be captured. False when no picture was written; false at once, starting
	// nothing, without a display. Blocks until done; never logs or throws. Any thread.
	static bool CaptureWindow(uint32_t pid, const std::filesystem::path& file);
	// Writes a picture of the screen to `file` with the desktop's screenshot program: import on
	// X11; on Wayland gnome-screenshot, spectacle and grim in turn (spectacle and grim under KDE).
	// False when the last program tried failed or no file was written; false at once without a
	// display. Blocks until done; never logs or throws. Any thread.
	static bool CaptureScreenshot(const std::filesystem::path& file);

	static const char* GetPlatformName() { return "Linux"; }
};

} // namespace Vorna
