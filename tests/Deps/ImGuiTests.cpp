#include <gtest/gtest.h>

#include <imgui.h>

#include <string>

// The prebuilt archive matches its headers (IMGUI_CHECKVERSION compares the structures' sizes),
// the docking branch is the one installed, and a context with no window and no renderer runs a frame: what the editor's headless tests do.
TEST(ImGuiDependency, HeadlessContextRunsAFrame)
{
	IMGUI_CHECKVERSION();
#ifndef IMGUI_HAS_DOCK
	FAIL() << "not the docking branch";
#endif
	EXPECT_EQ(std::string(ImGui::GetVersion()).rfind("1.92.", 0), 0u) << ImGui::GetVersion();
	ImGuiContext* context = ImGui::CreateContext();
	ImGuiIO& io = ImGui::GetIO();
	io.IniFilename = nullptr;
	io.DisplaySize = ImVec2(800.0f, 600.0f);
	io.Fonts->Build();

	// A new window sizes itself during its first frame, hidden; the second one is drawn.
	bool pressed = false;
	for (int frame = 0; frame < 2; ++frame)
	{
		ImGui::NewFrame();
		ImGui::Begin("Window");
		ImGui::TextUnformatted("Hello");
		pressed = pressed || ImGui::Button("Button");
		ImGui::End();
		ImGui::Render();
	}

	EXPECT_FALSE(pressed);
	const ImDrawData* drawData = ImGui::GetDrawData();
	ASSERT_NE(drawData, nullptr);
	EXPECT_GT(drawData->TotalVtxCount, 0);
	ImGui::DestroyContext(context);
}
