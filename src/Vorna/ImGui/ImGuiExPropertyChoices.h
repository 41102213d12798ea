#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Property-grid rows that pick one of several choices: dropdowns over lists of texts and radio
// groups over keyed options. Every pick is a discrete change and, with `recordUndo`, one undo
// record. An index outside the list previews "" and marks no option selected. Main thread, inside a
// two-column grid.
namespace Vorna::ImGuiEx {

bool PropertyDropdown(const char* label, const char** options, int optionCount, int* selected, const char* helpText = nullptr, bool recordUndo = false);
bool PropertyDropdown(const char* label, const std::vector<std::string>& options, int optionCount, int* selected, const char* helpText = nullptr, bool recordUndo = false);
// The combo alone, in the value column of a row whose label cell the caller drew.
bool PropertyDropdownNoLabel(const char* id, const char** options, int optionCount, int* selected, bool recordUndo = false);
bool PropertyDropdownNoLabel(const char* id, const std::vector<std::string>& options, int* selected, bool endRow = true, bool fullWidth = true, bool recordUndo = false);

// One radio button per option, in ascending key order, each with its help marker when `optionHelp`
// has a text for its key. `value` is the chosen key. The views must end at a terminator.
bool PropertyRadio(const char* label, int& value, const std::map<int, const std::string_view>& options, const char* helpText = nullptr,
	const std::map<int, const std::string_view>& optionHelp = {}, bool recordUndo = false);

} // namespace Vorna::ImGuiEx
