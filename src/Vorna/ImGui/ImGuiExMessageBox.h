#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

// Modal message boxes that any editor code may ask for during a frame: a box is queued by its
// title and drawn by RenderMessageBoxes, which the editor's main layer calls once per frame. Boxes
// open one at a time, only while no other popup is open. The content function draws everything
// inside the box, its buttons included, and closes it with ImGui::CloseCurrentPopup. Main thread.
namespace Vorna::ImGuiEx {

// Bits of a box's options.
enum MessageBoxOptions : uint32_t
{
	MessageBoxOptions_None = 0,
	MessageBoxOptions_AutoResize = 8,            // follows its content; the size constraint is not applied
	MessageBoxOptions_CenterOnParentWindow = 16, // a sized box is centred on the window it was queued from
	MessageBoxOptions_NoCloseButton = 32,
	MessageBoxOptions_NoTitleBar = 64,
};

// One queued, open or closed box; entries live for the whole run.
struct MessageBoxData
{
	std::string Title;    // ImGui popup id: "<title>##MessageBox<n>"
	uint32_t Options = 0; // MessageBoxOptions bits
	uint32_t Width = 0;   // pixels; 0 x 0 leaves the size to ImGui
	uint32_t Height = 0;
	uint32_t MinWidth = 0;
	uint32_t MinHeight = 0;
	uint32_t MaxWidth = std::numeric_limits<uint32_t>::max(); // the largest value: unbounded
	uint32_t MaxHeight = std::numeric_limits<uint32_t>::max();
	uint32_t ParentWindowID = 0; // ImGui window current when queued; 0 for none
	std::function<void()> RenderFunction;
	bool ShouldOpen = true;
	bool IsOpen = false;
};

// Queues (or queues again, with new settings and content) the box of that title.
void ShowMessageBox(const char* title, const std::function<void()>& renderFunction, uint32_t width = 600, uint32_t height = 0,
	uint32_t minWidth = 0, uint32_t minHeight = 0, uint32_t maxWidth = std::numeric_limits<uint32_t>::max(),
	uint32_t maxHeight = std::numeric_limits<uint32_t>::max(), uint32_t options = MessageBoxOptions_AutoResize);

// Opens and draws the queued boxes as modal popups on the main viewport. An empty content function
// is a broken invariant.
void RenderMessageBoxes();

// The entry of a title; null when none was ever queued.
const MessageBoxData* FindMessageBox(const char* title);

} // namespace Vorna::ImGuiEx
