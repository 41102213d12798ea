#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/ImGuiExImages.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/ImGui/ImGuiTextureRegistry.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/Texture.h"

#include "ImGui/FakeRhiObjects.h"
#include "ImGui/ImGuiExFrameDriver.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <string>

namespace Vorna {

namespace {

class ImagesTest : public ::testing::Test
{
protected:
	ImagesTest()
	{
		Log::Init();
		m_Sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
		Log::GetCoreLogger()->sinks().push_back(m_Sink);
	}
	~ImagesTest() override
	{
		Log::GetCoreLogger()->sinks().pop_back();
		ImGuiRenderer::StaticShutdown();
		Log::Shutdown();
	}

	int LinesWith(const std::string& text) const
	{
		const std::vector<std::string> lines = m_Sink->last_formatted();
		return int(std::ranges::count_if(lines, [&](const std::string& line) { return line.find(text) != std::string::npos; }));
	}

	Testing::ImGuiExFrameDriver m_Driver;
	std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_Sink;
};

} // namespace

// Missing images over three frames: nothing drawn, no press, no stop, one log line per calling line.
TEST_F(ImagesTest, NullImagesDrawNothingAndAreLoggedOncePerCallSite)
{
	const Ref<Image2D> noImage;
	const Ref<Texture2D> noTexture;
	int vertices = -1;
	bool pressed = false;
	for (int frame = 0; frame < 3; ++frame)
	{
		m_Driver.Frame([&] {
			ImDrawList* drawList = ImGui::GetWindowDrawList();
			const int before = drawList->VtxBuffer.Size;
			ImGuiEx::Image(noImage, ImVec2(32, 32));
			ImGuiEx::Image(noImage, 2, ImVec2(32, 32));
			ImGuiEx::ImageMip(noImage, 3, ImVec2(32, 32));
			ImGuiEx::Image(noTexture, ImVec2(32, 32));
			pressed |= ImGuiEx::ImageButton(noImage, ImVec2(32, 32));
			pressed |= ImGuiEx::ImageButton("thumb", noTexture, ImVec2(32, 32));
			vertices = drawList->VtxBuffer.Size - before;
		});
	}
	EXPECT_EQ(vertices, 0);
	EXPECT_FALSE(pressed);
	EXPECT_EQ(LinesWith("Image is null"), 4);
	EXPECT_EQ(LinesWith("Texture is null"), 2);
	EXPECT_EQ(ImGuiEx::GetTextureID(noImage), ImTextureID {});
	EXPECT_EQ(ImGuiEx::GetTextureID(noTexture), ImTextureID {});
}

// The image button's identity is its image object's, the same in every frame though the texture id
// changes with each renderer frame; two images give two identities.
TEST_F(ImagesTest, ImageButtonIdentityIsTheImageNotTheFrameTextureId)
{
	const auto makeImage = [] {
		Ref<Image2D> image = Image2D::Create(ImageSpecification{});
		image->GetImageInfo().GpuTexture = Testing::FakeTexture::Make();
		return image;
	};
	const Ref<Image2D> first = makeImage();
	const Ref<Image2D> second = makeImage();
	ImGuiID ids[2][2] = {};
	ImTextureID textures[2] = {};
	for (int frame = 0; frame < 2; ++frame)
	{
		ImGuiRenderer::GetTextureRegistry().BeginFrame();
		m_Driver.Frame([&] {
			textures[frame] = ImGuiEx::GetTextureID(first);
			ImGuiEx::ImageButton(first, ImVec2(16, 16));
			ids[frame][0] = ImGui::GetItemID();
			ImGuiEx::ImageButton(second, ImVec2(16, 16));
			ids[frame][1] = ImGui::GetItemID();
		});
	}
	EXPECT_NE(textures[0], textures[1]);
	EXPECT_EQ(ids[0][0], ids[1][0]);
	EXPECT_EQ(ids[0][1], ids[1][1]);
	EXPECT_NE(ids[0][0], ids[0][1]);
}

// The tooltip shows the texture's file path above the texture at 384 x 384.
TEST_F(ImagesTest, ImageToolTipShowsThePathAndTheImage)
{
	TextureSpecification specification;
	specification.Width = 4;
	specification.Height = 4;
	specification.GenerateMips = false;
	const Ref<Texture2D> texture = Ref<Texture2D>::Create(specification, Buffer());
	texture->GetImage()->GetImageInfo().GpuTexture = Testing::FakeTexture::Make();
	// A tooltip measures its content in its first frame and takes that size in the next.
	m_Driver.Frames(2, [&] { ImGuiEx::ImageToolTip(texture); });
	const ImGuiWindow* tooltip = nullptr;
	for (const ImGuiWindow* window : GImGui->Windows)
		if ((window->Flags & ImGuiWindowFlags_Tooltip) && window->Active)
			tooltip = window;
	ASSERT_NE(tooltip, nullptr);
	EXPECT_FLOAT_EQ(tooltip->ContentSize.x, 384.0f);
	EXPECT_FLOAT_EQ(tooltip->ContentSize.y, ImGui::GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y + 384.0f);
	int imageDraws = 0;
	for (const ImDrawCmd& command : tooltip->DrawList->CmdBuffer)
		imageDraws += command.ElemCount > 0 && command.GetTexID() == ImGuiEx::GetTextureID(texture);
	EXPECT_EQ(imageDraws, 1);
}

} // namespace Vorna
