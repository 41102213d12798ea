#pragma once

#include <imgui.h>

#include <gtest/gtest.h>

namespace Vorna::Testing {

// A real ImGui context with its default font, as the renderer back end sees it: textures are asked
// of the renderer (RendererHasTextures) and no settings file is written.
struct ImGuiContextFixture : ::testing::Test
{
	ImGuiContextFixture()
	{
		Context = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DisplaySize = ImVec2(800.0f, 600.0f);
		io.DeltaTime = 1.0f / 60.0f;
		io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures | ImGuiBackendFlags_RendererHasVtxOffset;
	}
	~ImGuiContextFixture() override { ImGui::DestroyContext(Context); }

	ImGuiContext* Context = nullptr;
};

} // namespace Vorna::Testing
