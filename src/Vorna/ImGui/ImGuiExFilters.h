#pragma once

#include <string_view>

struct ImGuiInputTextCallbackData;

// Character filters for ImGui text fields that take a file name or an identifier, and the whole-name
// check callers run before they create or rename a file. Main thread, inside ImGui's text input.
namespace Vorna::ImGuiEx::Filters {

// False for control characters, DEL and " * / : < > ? \ |; true for every other code point.
bool IsAllowedFilenameChar(unsigned int codePoint);
// Input-text callback (open the field with ImGuiInputTextFlags_CallbackCharFilter): 1 discards a
// typed or pasted character that cannot be part of a file name, 0 otherwise.
int FilenameCharFilter(ImGuiInputTextCallbackData* data);

// True for the ASCII letters and digits and the underscore.
bool IsAllowedIdentifierChar(unsigned int codePoint);
// Input-text callback (open with CallbackCharFilter and CallbackAlways): discards characters that
// cannot be part of an identifier, and puts "_" in front of a leading digit every frame.
int IdentifierCharFilter(ImGuiInputTextCallbackData* data);

// Whether a whole name can be used as a file name. The character filter cannot see the name as a
// whole, so "", "." and "..", a leading "-" (read as an option by tools) and a trailing dot or space
// (dropped silently by some file systems) are refused here, as are characters the filter refuses.
bool ValidateFileName(std::string_view name);

} // namespace Vorna::ImGuiEx::Filters
