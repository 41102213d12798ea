#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <span>
#include <utility>

namespace Vorna {

class EditorStack;
class Window;
enum class CursorShape : uint8_t;

// The per-frame steps of the ImGui layer's Begin that need no window system, each on the current
// ImGui context. Thread that runs ImGui.

// The window cursor shape that shows an ImGui mouse cursor (ImGuiMouseCursor); Arrow for a value
// the table does not know. Crosshair is never chosen.
CursorShape CursorShapeForImGuiCursor(int imguiCursor);

// Shows ImGui's current cursor on each window, leaving alone those whose cursor mode is Locked (a
// captured cursor belongs to whoever captured it). Null entries are skipped.
void ApplyImGuiCursor(std::span<Window* const> windows);

// ImGui rejects a zero time step: a frame that took no measurable time counts as 10 microseconds.
float ImGuiDeltaTime(float unclampedFrameTime);

// io.DisplaySize from the main window's logical size; the framebuffer scale only when both sides
// are positive, so a minimised window keeps the last one.
void UpdateImGuiDisplay(glm::vec2 logicalSize, std::pair<uint32_t, uint32_t> framebufferPixelSize);

// The undo stack's frame-start step: records ImGui's active item as the previous frame left it,
// so the next activation of any other item records a new undo entry.
void BeginImGuiUndoFrame(EditorStack& stack);

} // namespace Vorna
