#pragma once

#include "Vorna/ImGui/ImGuiExUndo.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string>

namespace Vorna::Testing {

// A real ImGui context with its default font and a renderer that only meets texture requests, driven
// frame by frame with mouse and keyboard events. Each frame runs the frame-start undo step, then the
// body inside one undecorated window "Panel" at the origin whose content region is 400 wide.
class ImGuiExFrameDriver
{
public:
	static constexpr float ContentWidth = 400.0f;

	// The driver's context is current for its lifetime; the one current before comes back after.
	ImGuiExFrameDriver()
	{
		m_Previous = ImGui::GetCurrentContext();
		m_Context = ImGui::CreateContext();
		ImGui::SetCurrentContext(m_Context);
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DisplaySize = ImVec2(1280.0f, 900.0f);
		io.DeltaTime = 1.0f / 60.0f;
		// Every event queued before a frame takes effect in that frame.
		io.ConfigInputTrickleEventQueue = false;
		io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures | ImGuiBackendFlags_RendererHasVtxOffset;
	}
	~ImGuiExFrameDriver()
	{
		ImGui::DestroyContext(m_Context);
		ImGui::SetCurrentContext(m_Previous);
	}

	ImGuiExFrameDriver(const ImGuiExFrameDriver&) = delete;
	ImGuiExFrameDriver& operator=(const ImGuiExFrameDriver&) = delete;

	// One frame with `body` drawn in the panel window; `outside` runs after the window (message boxes).
	void Frame(const std::function<void()>& body, const std::function<void()>& outside = {})
	{
		ImGuiEx::BeginUndoFrame();
		ImGui::NewFrame();
		const ImGuiStyle& style = ImGui::GetStyle();
		ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
		ImGui::SetNextWindowSize(ImVec2(ContentWidth + 2.0f * style.WindowPadding.x, 860.0f));
		ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
		body();
		ImGui::End();
		if (outside)
			outside();
		ImGui::Render();
		MeetTextureRequests();
	}

	// Frames with nothing but `body`, while no input changes.
	void Frames(int count, const std::function<void()>& body)
	{
		for (int i = 0; i < count; ++i)
			Frame(body);
	}

	void MoveMouse(ImVec2 position) { ImGui::GetIO().AddMousePosEvent(position.x, position.y); }
	void Press() { ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true); }
	void Release() { ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, false); }
	void Type(const char* text) { ImGui::GetIO().AddInputCharactersUTF8(text); }
	void Key(ImGuiKey key, bool down) { ImGui::GetIO().AddKeyEvent(key, down); }

	// A click (press in one frame, release in the next) at `position`, with `body` drawn each frame.
	void Click(ImVec2 position, const std::function<void()>& body)
	{
		MoveMouse(position);
		Frame(body);
		Press();
		Frame(body);
		Release();
		Frame(body);
	}

	// Presses and releases `key` over two frames.
	void Tap(ImGuiKey key, const std::function<void()>& body)
	{
		Key(key, true);
		Frame(body);
		Key(key, false);
		Frame(body);
	}

private:
	static void MeetTextureRequests()
	{
		for (ImTextureData* texture : ImGui::GetPlatformIO().Textures)
		{
			if (texture->Status == ImTextureStatus_WantCreate || texture->Status == ImTextureStatus_WantUpdates)
			{
				texture->SetTexID(static_cast<ImTextureID>(1));
				texture->SetStatus(ImTextureStatus_OK);
			}
			else if (texture->Status == ImTextureStatus_WantDestroy)
			{
				texture->SetTexID(ImTextureID_Invalid);
				texture->SetStatus(ImTextureStatus_Destroyed);
			}
		}
	}

	ImGuiContext* m_Context = nullptr;
	ImGuiContext* m_Previous = nullptr;
};

// The centre of the last item drawn.
inline ImVec2 LastItemCentre()
{
	const ImVec2 min = ImGui::GetItemRectMin();
	const ImVec2 max = ImGui::GetItemRectMax();
	return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
}

} // namespace Vorna::Testing
