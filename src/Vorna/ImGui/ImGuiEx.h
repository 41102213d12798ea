#pragma once

#include <imgui.h>

#include <string>
#include <string_view>

// The engine's ImGui helpers that every editor panel calls while it builds its ImGui frame: hidden
// ids and id scopes, cursor nudges, separators, headers, markers, coloured buttons and text. Main
// thread, between ImGui's begin and end of a window unless a function says otherwise.
namespace Vorna::ImGuiEx {

// --- Ids and scopes ----------------------------------------------------------------------------

// "##<n>" with the next number of the hidden-id counter. The text lives in a shared buffer that the
// next call overwrites: hand it straight to one ImGui call.
const char* GenerateID();
// "<label>##<n>" likewise, cut at 1,025 characters (a long label loses its "##" part).
const char* GenerateLabelID(std::string_view label);
// Restarts the hidden-id counter at 0.
void ResetIDCounter();
// Opens an id scope: pushes the scope depth as ImGui id and restarts the counter, so ids generated
// in the same order are stable from frame to frame. Sibling scopes at one depth share an id path.
void PushID();
// Closes the innermost scope. The counter is not restored.
void PopID();

// --- Cursor ------------------------------------------------------------------------------------

void ShiftCursorX(float distance);
void ShiftCursorY(float distance);
void ShiftCursor(float x, float y);

// --- Separators and dividers (nothing at all when the window skips its items) ------------------

// A filled rectangle of `size` at the cursor, then a dummy item of that size.
void Separator(ImVec2 size, ImVec4 colour);
// A line across the available width in the separator colour; a thickness not above 0 becomes 1.
void Separator(float thickness = 1.0f);
void SeparatorSpaced(float spacing = 4.0f, float thickness = 1.0f);
// A label followed by a line to the right end of the row, in the packed colour.
void DrawNamedDivider(const char* label, float fontSize = 0.0f, float thickness = 1.0f, ImU32 colour = 0xffffffff);

// --- Headers and tree nodes --------------------------------------------------------------------

void SectionHeader(const char* label);
// A framed tree node; returns whether it is open. Call EndTreeNode only when it is.
bool BeginTreeNode(const char* label, bool defaultOpen = true);
void EndTreeNode();

// --- Markers, banners and buttons --------------------------------------------------------------

// The "(?)" marker showing `text` in a tooltip while hovered (also inside disabled blocks).
void HelpMarker(const char* text);
// A rounded banner with a dismiss cross; true in the frame the cross is clicked.
bool DismissibleBanner(const char* id, const char* icon, const char* message, ImU32 colour);
bool ColoredButton(const char* label, const ImVec4& background, ImVec2 size = ImVec2(0, 0));
bool ColoredButton(const char* label, const ImVec4& background, const ImVec4& textColour, ImVec2 size = ImVec2(0, 0));
// Inside a table: starts a row `rowHeight` high that acts as one button; true when clicked.
bool TableRowClickable(const char* id, float rowHeight);

// --- Text --------------------------------------------------------------------------------------

// Pushes a packed colour as a style colour for its lifetime.
class ScopedColour
{
public:
	ScopedColour(ImGuiCol index, ImU32 colour) { ImGui::PushStyleColor(index, ImGui::ColorConvertU32ToFloat4(colour)); }
	~ScopedColour() { ImGui::PopStyleColor(); }
	ScopedColour(const ScopedColour&) = delete;
	ScopedColour& operator=(const ScopedColour&) = delete;
};

// The text in the disabled-text colour.
void TableLabel(const char* text);
// The text in the packed colour; with `nextRow` it then moves to the same column of the next grid row.
void Text(const char* text, ImU32 colour, bool nextRow = false);
void Text(const std::string& text, ImU32 colour, bool nextRow = false);

// "4.2s" below a minute, else "<m>m <s>s" with the seconds rounded once before the split (119.7
// gives "2m 0s"). Not a number gives "nans". Any thread.
std::string FormatElapsed(float seconds);

// --- Windows -----------------------------------------------------------------------------------

// True when ImGui's focused window is the window of that name (with `checkRootWindow`, the focused
// window's root is compared). False when no window has focus or no window has that name.
bool IsWindowFocused(const char* windowName, bool checkRootWindow = true);

} // namespace Vorna::ImGuiEx
