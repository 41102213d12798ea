#include "Vorna/ImGui/ImGuiExImages.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/ImGui/ImGuiTextureRegistry.h"
#include "Vorna/Platform/Vulkan/OffscreenSwapChain.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/Renderer.h"

#include "Gpu/GpuApplication.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

namespace Vorna {

// The image widgets over the ImGui renderer on the headless device's offscreen target: real GPU
// images, frame ids made by the renderer's frames, frames drawn and validated.
class ImGuiImageWidgetsGpuTest : public TestSupport::GpuApplicationTest
{
protected:
	void SetUp() override
	{
		GpuApplicationTest::SetUp();
		Renderer::BeginImmediateSubmission();
		m_Target = dynamic_cast<OffscreenSwapChain*>(m_Application->GetWindow()->GetSwapChain());
		ASSERT_NE(m_Target, nullptr);
		m_Target->OnResize(320, 240);
		m_Context = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DisplaySize = ImVec2(320.0f, 240.0f);
		io.DeltaTime = 1.0f / 60.0f;
		io.ConfigInputTrickleEventQueue = false;
		ASSERT_TRUE(m_Renderer.Init());
	}
	void TearDown() override
	{
		Finish();
		m_Renderer.Shutdown();
		ImGuiRenderer::StaticShutdown();
		if (m_Context)
			ImGui::DestroyContext(m_Context);
		Renderer::EndImmediateSubmission();
		GpuApplicationTest::TearDown();
	}

	static Ref<Image2D> MakeImage(uint32_t mips)
	{
		ImageSpecification specification;
		specification.DebugName = "widget image";
		specification.Width = 64;
		specification.Height = 64;
		specification.Mips = mips;
		Ref<Image2D> image = Image2D::Create(specification);
		image->Invalidate();
		return image;
	}

	// One frame: `body` inside a window at the origin, then drawn into the next offscreen image.
	void Frame(const std::function<void()>& body)
	{
		m_Renderer.BeginFrame();
		ImGui::NewFrame();
		ImGui::SetNextWindowPos(ImVec2(0, 0));
		ImGui::SetNextWindowSize(ImVec2(300, 220));
		ImGui::Begin("Images", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
		body();
		ImGui::End();
		ImGui::Render();
		ASSERT_TRUE(m_Target->BeginFrame());
		EXPECT_TRUE(m_Renderer.RenderToSwapchain(ImGui::GetMainViewport(), m_Target));
		m_Target->Present();
	}

	// The texture ids of the draw commands of the "Images" window.
	static std::vector<ImTextureID> DrawnTextureIds()
	{
		std::vector<ImTextureID> ids;
		for (const ImDrawList* list : ImGui::GetDrawData()->CmdLists)
			for (const ImDrawCmd& command : list->CmdBuffer)
				if (command.ElemCount > 0)
					ids.push_back(command.GetTexID());
		return ids;
	}

	OffscreenSwapChain* m_Target = nullptr;
	ImGuiContext* m_Context = nullptr;
	ImGuiRenderer m_Renderer;
};

TEST_F(ImGuiImageWidgetsGpuTest, OneImageDrawnTwiceIsRegisteredOnceAndTheNextFrameGetsAnotherId)
{
	const Ref<Image2D> image = MakeImage(1);
	const Ref<Image2D> other = MakeImage(1);
	ImTextureID first = {};
	ImTextureID second = {};
	ImTextureID otherId = {};
	Frame([&] {
		ImGuiEx::Image(image, ImVec2(32, 32));
		ImGuiEx::Image(image, ImVec2(32, 32), ImVec2(0, 1), ImVec2(1, 0));
		first = ImGuiEx::GetTextureID(image);
		second = ImGuiEx::GetTextureID(image);
		otherId = ImGuiEx::GetTextureID(other);
	});
	EXPECT_EQ(first, second);
	EXPECT_EQ(otherId & 0xFFFFFFFFu, ImGuiTextureRegistry::FirstFrameId + 1) << "the image took more than one entry of the frame's list";
	int drawnWithImage = 0;
	for (const ImTextureID id : DrawnTextureIds())
		drawnWithImage += id == first;
	EXPECT_GE(drawnWithImage, 1);

	ImTextureID next = {};
	Frame([&] { next = ImGuiEx::GetTextureID(image); });
	EXPECT_NE(next, first);
	EXPECT_EQ(ImGuiRenderer::GetTextureRegistry().Resolve(next)->Texture.Get(), image->GetHandle().Get());
}

TEST_F(ImGuiImageWidgetsGpuTest, MipThreeViewShowsOneMipAndOneSliceWithTheSecondFlag)
{
	const Ref<Image2D> image = MakeImage(5);
	ImTextureID mip = {};
	ImTextureID whole = {};
	Frame([&] {
		ImGuiEx::ImageMip(image, 3, ImVec2(32, 32), ImVec2(0, 0), ImVec2(1, 1), ImGuiEx::ImageMode::FlagB);
		mip = ImGuiEx::GetTextureIDMip(image, 3, ImGuiEx::ImageMode::FlagB);
		whole = ImGuiEx::GetTextureID(image);
	});
	const ImGuiTextureInfo* info = ImGuiRenderer::GetTextureRegistry().Resolve(mip);
	ASSERT_NE(info, nullptr);
	EXPECT_EQ(info->Subresources.baseMipLevel, 3u);
	EXPECT_EQ(info->Subresources.numMipLevels, 1u);
	EXPECT_EQ(info->Subresources.baseArraySlice, 0u);
	EXPECT_EQ(info->Subresources.numArraySlices, 1u);
	EXPECT_FALSE(info->DisplayFlag0);
	EXPECT_TRUE(info->DisplayFlag1);
	const ImGuiTextureInfo* wholeInfo = ImGuiRenderer::GetTextureRegistry().Resolve(whole);
	EXPECT_EQ(wholeInfo->Subresources.numMipLevels, 5u);
	EXPECT_FALSE(wholeInfo->DisplayFlag1);
}

// Over, down, up over the button, drawn every frame while each frame gives its image a new id.
TEST_F(ImGuiImageWidgetsGpuTest, ImageButtonDrawnEveryFrameReportsOnePressForOneClick)
{
	const Ref<Image2D> image = MakeImage(1);
	int presses = 0;
	ImVec2 centre;
	const auto body = [&] {
		presses += ImGuiEx::ImageButton(image, ImVec2(40, 40));
		centre = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) * 0.5f, (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) * 0.5f);
	};
	Frame(body);
	ImGuiIO& io = ImGui::GetIO();
	io.AddMousePosEvent(centre.x, centre.y);
	Frame(body);
	io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
	Frame(body);
	Frame(body);
	io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
	Frame(body);
	Frame(body);
	EXPECT_EQ(presses, 1);
}

} // namespace Vorna
