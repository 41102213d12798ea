#include "ImGui/FakeRhiObjects.h"

#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/ImGui/ImGuiTextureRegistry.h"

#include <gtest/gtest.h>

namespace Vorna {
namespace {

using Testing::FakeTexture;

// The registries are shared by every renderer: ids made through one are drawn by another, and the
// shutdown after the last renderer releases every texture they hold.
TEST(ImGuiRenderer, SharedTextureIdsOutliveRenderersUntilStaticShutdown)
{
	auto persistentAlive = std::make_shared<bool>(true);
	ImGuiRenderer mainWindow;
	ImGuiRenderer platformWindow;
	mainWindow.BeginFrame();
	const uint64_t slot = ImGuiRenderer::RegisterPersistentTexture(RHI::TextureHandle(new FakeTexture(1, 1, persistentAlive)), RHI::AllSubresources, 0);
	RHI::TextureHandle image = FakeTexture::Make();
	const uint64_t frameId = ImGuiRenderer::CreateFrameTexture(image, RHI::AllSubresources, false, false);
	EXPECT_EQ(ImGuiRenderer::GetTextureRegistry().Resolve(frameId)->Texture.Get(), image.Get());

	ImGuiRenderer::StaticShutdown();
	EXPECT_FALSE(*persistentAlive);
	EXPECT_EQ(ImGuiRenderer::GetTextureRegistry().Resolve(slot), nullptr);
	EXPECT_EQ(ImGuiRenderer::GetTextureRegistry().Resolve(frameId), nullptr);

	// The frame number keeps counting, so an id from before the shutdown never names a new texture.
	platformWindow.BeginFrame();
	const uint64_t next = ImGuiRenderer::CreateFrameTexture(image, RHI::AllSubresources, false, false);
	EXPECT_NE(next, frameId);
	ImGuiRenderer::StaticShutdown();
}

} // namespace
} // namespace Vorna
