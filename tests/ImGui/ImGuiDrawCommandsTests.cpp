#include "ImGui/FakeRhiObjects.h"
#include "ImGui/ImGuiContextFixture.h"

#include "Vorna/ImGui/ImGuiBindingSetCache.h"
#include "Vorna/ImGui/ImGuiDrawCommands.h"
#include "Vorna/ImGui/ImGuiTextureRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using Testing::FakeBindingSet;
using Testing::FakeTexture;

class TextureSetFactory : public ImGuiBindingSetFactory
{
public:
	RHI::BindingSetHandle CreateBindingSet(const ImGuiBindingKey& key) override { return RHI::BindingSetHandle(new FakeBindingSet(key.Texture)); }
};

// Draws and callbacks in the order they reached it.
struct RecordingSink : ImGuiDrawSink
{
	void Draw(const ImGuiDrawCall& call) override
	{
		Events.push_back("draw");
		Calls.push_back(call);
	}
	std::vector<ImGuiDrawCall> Calls;
	std::vector<std::string> Events;
};

RHI::ITexture* TextureOf(const ImGuiDrawCall& call)
{
	return static_cast<FakeBindingSet*>(call.BindingSet)->Texture.Get();
}

// Display (100, 50) to (900, 650), drawn onto a framebuffer of twice its size.
struct DrawCommandsFixture : Testing::ImGuiContextFixture
{
	DrawCommandsFixture()
	{
		Registry.BeginFrame();
		Registry.RegisterPersistent(Fallback, RHI::AllSubresources, 0);
		DrawData.Valid = true;
		DrawData.DisplayPos = ImVec2(100.0f, 50.0f);
		DrawData.DisplaySize = ImVec2(800.0f, 600.0f);
	}

	ImDrawList& AddList(int vertices, int indices)
	{
		Lists.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
		ImDrawList& list = *Lists.back();
		list.VtxBuffer.resize(vertices);
		list.IdxBuffer.resize(indices);
		DrawData.CmdLists.push_back(&list);
		DrawData.CmdListsCount++;
		return list;
	}

	static ImDrawCmd Command(ImTextureID texture, ImVec4 clipRect, unsigned elements, unsigned indexOffset, unsigned vertexOffset = 0)
	{
		ImDrawCmd command;
		command.TexRef = ImTextureRef(texture);
		command.ClipRect = clipRect;
		command.ElemCount = elements;
		command.IdxOffset = indexOffset;
		command.VtxOffset = vertexOffset;
		return command;
	}

	void Record() { RecordImGuiDrawCommands(DrawData, { 1600.0f, 1200.0f }, Registry, Cache, Sink); }

	RHI::TextureHandle Fallback = FakeTexture::Make();
	ImGuiTextureRegistry Registry;
	TextureSetFactory Factory;
	ImGuiBindingSetCache Cache{ Factory };
	RecordingSink Sink;
	ImDrawData DrawData;
	std::vector<std::unique_ptr<ImDrawList>> Lists;
	static constexpr ImVec4 Inside{ 150.0f, 100.0f, 500.0f, 400.0f };
};

TEST_F(DrawCommandsFixture, DrawsIndexIntoGeometryUploadedBackToBack)
{
	RHI::TextureHandle image = FakeTexture::Make();
	const ImTextureID frameId = ImTextureID(Registry.CreateFrameTexture(image, RHI::AllSubresources, true, false));
	ImDrawList& first = AddList(10, 12);
	first.CmdBuffer.push_back(Command(0, Inside, 6, 0));
	first.CmdBuffer.push_back(Command(frameId, Inside, 6, 6, 4));
	ImDrawList& second = AddList(5, 9);
	second.CmdBuffer.push_back(Command(1, ImVec4(0.0f, 0.0f, 2000.0f, 2000.0f), 9, 0));

	Cache.BeginFrame();
	Record();
	ASSERT_EQ(Sink.Calls.size(), 3u);
	const ImGuiDrawCall& a = Sink.Calls[0];
	const ImGuiDrawCall& b = Sink.Calls[1];
	const ImGuiDrawCall& c = Sink.Calls[2];
	EXPECT_EQ(TextureOf(a), Fallback.Get());
	EXPECT_EQ(a.Scissor, (ImGuiScissor{ 100, 100, 800, 700 }));
	EXPECT_EQ(a.PushConstants.Flags, 0u);
	EXPECT_FLOAT_EQ(a.PushConstants.Translate[0], -1.25f);

	EXPECT_EQ(TextureOf(b), image.Get());
	EXPECT_EQ(b.PushConstants.Flags, 1u);
	EXPECT_EQ(b.StartIndex, 6u);
	EXPECT_EQ(b.StartVertex, 4u);

	EXPECT_EQ(c.Scissor, (ImGuiScissor{ 0, 0, 1600, 1200 }));
	EXPECT_EQ(c.IndexCount, 9u);
	EXPECT_EQ(c.StartIndex, 12u) << "after the first list's indices";
	EXPECT_EQ(c.StartVertex, 10u) << "after the first list's vertices";
	EXPECT_EQ(a.BindingSet, c.BindingSet) << "id 0 and slot 1 share one set";
}

TEST_F(DrawCommandsFixture, AClippedCommandStillKeepsItsBindingSet)
{
	RHI::TextureHandle image = FakeTexture::Make();
	const ImTextureID slot = ImTextureID(Registry.RegisterPersistent(image, RHI::AllSubresources, 0));
	ImDrawList& list = AddList(4, 6);
	list.CmdBuffer.push_back(Command(slot, ImVec4(950.0f, 100.0f, 1000.0f, 200.0f), 6, 0));

	// Drawn off screen for more frames than an unused set survives, the set stays the same one.
	Cache.BeginFrame();
	Record();
	EXPECT_TRUE(Sink.Calls.empty());
	ASSERT_EQ(Cache.GetSize(), 1u) << "looked up although clipped";
	for (int frame = 0; frame < 4; ++frame)
	{
		Cache.BeginFrame();
		Record();
	}
	EXPECT_EQ(Cache.GetSize(), 1u);
	list.CmdBuffer[0].ClipRect = Inside;
	Record();
	ASSERT_EQ(Sink.Calls.size(), 1u);
	EXPECT_EQ(TextureOf(Sink.Calls[0]), image.Get());
}

TEST_F(DrawCommandsFixture, CallbacksRunInOrderAndUnresolvableTexturesAreSkipped)
{
	static RecordingSink* s_Sink = nullptr;
	s_Sink = &Sink;
	ImDrawList& list = AddList(4, 18);
	list.CmdBuffer.push_back(Command(0, Inside, 6, 0));
	ImDrawCmd callback;
	callback.UserCallback = [](const ImDrawList*, const ImDrawCmd*) { s_Sink->Events.push_back("callback"); };
	list.CmdBuffer.push_back(callback);
	ImDrawCmd reset;
	reset.UserCallback = ImDrawCallback_ResetRenderState; // a marker, not a function
	list.CmdBuffer.push_back(reset);
	list.CmdBuffer.push_back(Command(0, Inside, 6, 6));

	Cache.BeginFrame();
	Record();
	EXPECT_EQ(Sink.Events, (std::vector<std::string>{ "draw", "callback", "draw" }));

	// With slot 1 gone nothing resolves, so nothing is drawn and no set is made.
	Registry.ReleasePersistent(1);
	Cache.Clear();
	Sink.Events.clear();
	Record();
	EXPECT_EQ(Sink.Events, (std::vector<std::string>{ "callback" }));
	EXPECT_EQ(Cache.GetSize(), 0u);
}

} // namespace
} // namespace Vorna
