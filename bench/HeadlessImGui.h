#pragma once

#include <imgui.h>

#include <functional>

namespace Vorna::Bench {

// An ImGui context with no GPU behind it: the "renderer" only marks texture requests as met, so
// whole frames run exactly as in the editor apart from drawing.
inline ImGuiContext* CreateHeadlessImGuiContext(ImVec2 displaySize)
{
	ImGuiContext* context = ImGui::CreateContext();
	ImGuiIO& io = ImGui::GetIO();
	io.IniFilename = nullptr;
	io.DisplaySize = displaySize;
	io.DeltaTime = 1.0f / 60.0f;
	io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures | ImGuiBackendFlags_RendererHasVtxOffset;
	return context;
}

inline void MeetTextureRequests()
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
			texture->SetStatus(ImTextureStatus_Destroyed);
		}
	}
}

// One whole ImGui frame with `body` in an undecorated window of `windowSize` at the origin.
inline void HeadlessImGuiFrame(ImVec2 windowSize, const std::function<void()>& body)
{
	ImGui::NewFrame();
	ImGui::SetNextWindowPos(ImVec2(0, 0));
	ImGui::SetNextWindowSize(windowSize);
	ImGui::Begin("Bench", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
	body();
	ImGui::End();
	ImGui::Render();
	MeetTextureRequests();
}

} // namespace Vorna::Bench
