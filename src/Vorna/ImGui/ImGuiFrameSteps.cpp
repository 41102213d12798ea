#include "Vorna/ImGui/ImGuiFrameSteps.h"

#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorStack.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace Vorna {

CursorShape CursorShapeForImGuiCursor(int imguiCursor)
{
	switch (imguiCursor)
	{
		case ImGuiMouseCursor_None: return CursorShape::Hidden;
		case ImGuiMouseCursor_Arrow: return CursorShape::Arrow;
		case ImGuiMouseCursor_TextInput: return CursorShape::TextInput;
		case ImGuiMouseCursor_ResizeAll: return CursorShape::ResizeAll;
		case ImGuiMouseCursor_ResizeNS: return CursorShape::ResizeNS;
		case ImGuiMouseCursor_ResizeEW: return CursorShape::ResizeEW;
		case ImGuiMouseCursor_ResizeNESW: return CursorShape::ResizeNESW;
		case ImGuiMouseCursor_ResizeNWSE: return CursorShape::ResizeNWSE;
		case ImGuiMouseCursor_Hand: return CursorShape::Hand;
		case ImGuiMouseCursor_Wait: return CursorShape::Wait;
		case ImGuiMouseCursor_Progress: return CursorShape::Progress;
		case ImGuiMouseCursor_NotAllowed: return CursorShape::NotAllowed;
		default: return CursorShape::Arrow;
	}
}

void ApplyImGuiCursor(std::span<Window* const> windows)
{
	const CursorShape shape = CursorShapeForImGuiCursor(ImGui::GetMouseCursor());
	for (Window* window : windows)
	{
		if (window && window->GetCursorMode() != CursorMode::Locked)
			window->SetCursorShape(shape);
	}
}

float ImGuiDeltaTime(float unclampedFrameTime)
{
	return std::max(unclampedFrameTime, 0.00001f);
}

void UpdateImGuiDisplay(glm::vec2 logicalSize, std::pair<uint32_t, uint32_t> framebufferPixelSize)
{
	ImGuiIO& io = ImGui::GetIO();
	io.DisplaySize = ImVec2(logicalSize.x, logicalSize.y);
	if (logicalSize.x > 0.0f && logicalSize.y > 0.0f)
		io.DisplayFramebufferScale = ImVec2(float(framebufferPixelSize.first) / logicalSize.x, float(framebufferPixelSize.second) / logicalSize.y);
}

void BeginImGuiUndoFrame(EditorStack& stack)
{
	stack.OnImGuiFrameBegin(ImGui::GetActiveID());
}

} // namespace Vorna
