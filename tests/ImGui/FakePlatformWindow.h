#pragma once

#include "Vorna/Core/Window.h"
#include "Vorna/ImGui/ImGuiPlatformWindows.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vorna::Testing {

// A platform window with no window system: it keeps what it is told and records the calls that
// have effects outside ImGui (moves, drags, swap-chain sizes).
class FakePlatformWindow : public ImGuiPlatformWindow
{
public:
	explicit FakePlatformWindow(WindowSpecification specification = {}, bool* destroyed = nullptr)
		: Specification(std::move(specification)), Destroyed(destroyed)
	{
		Size = { Specification.Width, Specification.Height };
	}
	~FakePlatformWindow() override
	{
		if (Destroyed)
			*Destroyed = true;
	}

	glm::vec2 GetLiveLogicalWindowPos() const override { return Pos; }
	void SetLogicalWindowPos(glm::vec2 position) override
	{
		Pos = position;
		Moves.push_back(position);
	}
	glm::vec2 GetLogicalSize() const override { return Size; }
	void SetLogicalWindowSize(glm::vec2 size) override { Size = size; }
	glm::vec2 LogicalToOsSize(glm::vec2 size) const override { return size * Specification.ScalingFactor; }
	float GetAdditionalScalingFactor() const override { return Specification.ScalingFactor; }
	std::pair<uint32_t, uint32_t> GetFramebufferPixelSize() const override { return FramebufferSize; }
	void Show() override { Shown = true; }
	void DragWindow() override { ++Drags; }
	void Focus() override { Focused = true; }
	bool IsFocused() const override { return Focused; }
	bool IsMinimized() const override { return false; }
	void SetTitle(const std::string& title) override { Title = title; }
	bool IsMouseCaptured() const override { return MouseCaptured; }
	void SetPopupParent(ImGuiPlatformWindow* parent) override { PopupParent = parent; }
	void ResizeSwapChain(uint32_t width, uint32_t height) override { SwapChainSizes.emplace_back(width, height); }
	void* GetPlatformHandle() const override { return const_cast<FakePlatformWindow*>(this); }
	void SetEventCallback(std::function<void(Event&)> callback) override { EventCallback = std::move(callback); }
	void SetCursorEnterCallback(std::function<void(bool)> callback) override { CursorEnterCallback = std::move(callback); }

	WindowSpecification Specification; // as made
	std::string Title;
	bool* Destroyed = nullptr;
	glm::vec2 Pos{ 0.0f };
	glm::vec2 Size{ 0.0f };
	std::pair<uint32_t, uint32_t> FramebufferSize{ 0, 0 };
	std::vector<glm::vec2> Moves;
	std::vector<std::pair<uint32_t, uint32_t>> SwapChainSizes;
	int Drags = 0;
	bool Shown = false;
	bool Focused = false;
	bool MouseCaptured = false;
	ImGuiPlatformWindow* PopupParent = nullptr;
	std::function<void(Event&)> EventCallback;
	std::function<void(bool)> CursorEnterCallback;
};

} // namespace Vorna::Testing
