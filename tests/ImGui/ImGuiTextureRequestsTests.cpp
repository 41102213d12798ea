#include "ImGui/FakeRhiObjects.h"
#include "ImGui/ImGuiContextFixture.h"

#include "Vorna/ImGui/ImGuiTextureRegistry.h"
#include "Vorna/ImGui/ImGuiTextureRequests.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vorna {
namespace {

using Testing::FakeTexture;

// Records what it was asked to upload; fails while `Fail` is set.
class RecordingTextureMaker : public ImGuiTextureMaker
{
public:
	RHI::TextureHandle CreateTexture(const ImGuiTextureUpload& upload) override
	{
		Uploads.push_back(upload);
		return Fail ? nullptr : FakeTexture::Make();
	}

	std::vector<ImGuiTextureUpload> Uploads;
	bool Fail = false;
};

struct TextureRequestsFixture : Testing::ImGuiContextFixture
{
	void Process(ImTextureData& texture)
	{
		ImTextureData* list[] = { &texture };
		Requests.Process(list, Registry, Maker);
	}

	// A texture ImGui asks to have created: pixels allocated, status WantCreate.
	static std::unique_ptr<ImTextureData> Wanted(ImTextureFormat format, int width, int height)
	{
		auto texture = std::make_unique<ImTextureData>();
		texture->Create(format, width, height);
		texture->SetStatus(ImTextureStatus_WantCreate);
		return texture;
	}

	ImGuiTextureRegistry Registry;
	ImGuiTextureRequests Requests;
	RecordingTextureMaker Maker;
};

TEST_F(TextureRequestsFixture, CreateUploadsTheWholeImageIntoAPersistentSlot)
{
	struct Case
	{
		ImTextureFormat Format;
		uint32_t BytesPerPixel;
		bool Alpha8;
	};
	for (const Case& c : { Case{ ImTextureFormat_RGBA32, 4, false }, Case{ ImTextureFormat_Alpha8, 1, true } })
	{
		auto texture = Wanted(c.Format, 5, 3);
		Process(*texture);

		ASSERT_EQ(texture->Status, ImTextureStatus_OK);
		ASSERT_FALSE(Maker.Uploads.empty());
		const ImGuiTextureUpload& upload = Maker.Uploads.back();
		EXPECT_EQ(upload.Width, 5u);
		EXPECT_EQ(upload.Height, 3u);
		EXPECT_EQ(upload.BytesPerPixel, c.BytesPerPixel);
		EXPECT_EQ(upload.Alpha8, c.Alpha8);
		EXPECT_EQ(upload.RowPitch, 5u * c.BytesPerPixel);
		EXPECT_EQ(upload.Pixels, texture->Pixels);

		const uint64_t id = uint64_t(texture->TexID);
		EXPECT_GE(id, 1u);
		EXPECT_LT(id, 512u);
		RHI::ITexture* made = Requests.Find(texture.get());
		ASSERT_NE(made, nullptr);
		EXPECT_EQ(texture->BackendUserData, made);
		EXPECT_EQ(Registry.Resolve(id)->Texture.Get(), made);
	}
}

TEST_F(TextureRequestsFixture, RequestsThatCannotBeMetNowWaitOrReturnToCreate)
{
	// A failed creation keeps the request, which the next call meets.
	auto failing = Wanted(ImTextureFormat_RGBA32, 4, 4);
	Maker.Fail = true;
	Process(*failing);
	EXPECT_EQ(failing->Status, ImTextureStatus_WantCreate);
	EXPECT_EQ(failing->TexID, ImTextureID_Invalid);
	Maker.Fail = false;
	Process(*failing);
	EXPECT_EQ(failing->Status, ImTextureStatus_OK);

	// No pixels: nothing to create yet.
	ImTextureData empty;
	empty.SetStatus(ImTextureStatus_WantCreate);
	const size_t uploads = Maker.Uploads.size();
	Process(empty);
	EXPECT_EQ(empty.Status, ImTextureStatus_WantCreate);
	EXPECT_EQ(Maker.Uploads.size(), uploads);

	// Updates for a texture the renderer does not hold go back to creation, or to destroyed when
	// ImGui wants the texture gone next frame; either way with id 0.
	for (bool goneNextFrame : { false, true })
	{
		auto unknown = Wanted(ImTextureFormat_RGBA32, 4, 4);
		unknown->TexID = ImTextureID(7);
		unknown->WantDestroyNextFrame = goneNextFrame;
		unknown->SetStatus(ImTextureStatus_WantUpdates);
		Process(*unknown);
		EXPECT_EQ(unknown->Status, goneNextFrame ? ImTextureStatus_Destroyed : ImTextureStatus_WantCreate);
		EXPECT_EQ(unknown->TexID, ImTextureID_Invalid);
	}
}

TEST_F(TextureRequestsFixture, UpdateReplacesTheTextureUnderTheSameId)
{
	auto texture = Wanted(ImTextureFormat_RGBA32, 4, 4);
	Process(*texture);
	const ImTextureID id = texture->TexID;
	std::shared_ptr<bool> firstAlive = static_cast<FakeTexture*>(Requests.Find(texture.get()))->GetAliveFlag();

	texture->SetStatus(ImTextureStatus_WantUpdates);
	Process(*texture);
	EXPECT_EQ(texture->Status, ImTextureStatus_OK);
	EXPECT_EQ(texture->TexID, id);
	EXPECT_EQ(Maker.Uploads.size(), 2u);
	EXPECT_FALSE(*firstAlive) << "the old texture is released by the store and the registry";
	EXPECT_EQ(Registry.Resolve(uint64_t(id))->Texture.Get(), Requests.Find(texture.get()));

	// An update without an image is met without a texture.
	texture->DestroyPixels();
	texture->SetStatus(ImTextureStatus_WantUpdates);
	Process(*texture);
	EXPECT_EQ(texture->Status, ImTextureStatus_OK);
	EXPECT_EQ(Maker.Uploads.size(), 2u);
}

TEST_F(TextureRequestsFixture, DestroyFreesTheSlotAndTheTexture)
{
	auto texture = Wanted(ImTextureFormat_RGBA32, 4, 4);
	Process(*texture);
	const uint64_t id = uint64_t(texture->TexID);
	std::shared_ptr<bool> alive = static_cast<FakeTexture*>(Requests.Find(texture.get()))->GetAliveFlag();

	texture->WantDestroyNextFrame = true;
	texture->SetStatus(ImTextureStatus_WantDestroy);
	Process(*texture);
	EXPECT_EQ(texture->Status, ImTextureStatus_Destroyed);
	EXPECT_EQ(texture->TexID, ImTextureID_Invalid);
	EXPECT_EQ(texture->BackendUserData, nullptr);
	EXPECT_EQ(Requests.Find(texture.get()), nullptr);
	EXPECT_FALSE(*alive);
	EXPECT_EQ(Registry.RegisterPersistent(FakeTexture::Make(), RHI::AllSubresources, 0), id) << "the slot is free again";
}

TEST_F(TextureRequestsFixture, TheFontAtlasIsCreatedAndDrawnFromItsSlot)
{
	// Two frames, as a renderer sees them: the requests are met after each frame is built; the
	// window sizes itself hidden in the first and is drawn in the second.
	ImVector<ImTextureData*>& textures = ImGui::GetPlatformIO().Textures;
	for (int frame = 0; frame < 2; ++frame)
	{
		ImGui::NewFrame();
		ImGui::Begin("Window");
		ImGui::TextUnformatted("Hello");
		ImGui::End();
		ImGui::Render();
		ASSERT_FALSE(textures.empty());
		Requests.Process({ textures.Data, size_t(textures.Size) }, Registry, Maker);
	}
	ASSERT_EQ(Maker.Uploads.size(), 1u) << "the atlas is made once";
	EXPECT_EQ(textures[0]->Status, ImTextureStatus_OK);

	const ImDrawData* drawData = ImGui::GetDrawData();
	ASSERT_GT(drawData->CmdListsCount, 0);
	const ImDrawCmd& command = drawData->CmdLists[0]->CmdBuffer[0];
	EXPECT_EQ(Registry.Resolve(uint64_t(command.GetTexID()))->Texture.Get(), Requests.Find(textures[0]));
}

} // namespace
} // namespace Vorna
