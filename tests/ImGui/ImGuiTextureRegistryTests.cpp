#include "ImGui/FakeRhiObjects.h"

#include "Vorna/ImGui/ImGuiTextureRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorna {
namespace {

using Testing::FakeTexture;

constexpr uint64_t FrameId(uint32_t frameCounter, uint32_t index)
{
	return (uint64_t(frameCounter) << 32) | (512u + index);
}

RHI::ITexture* ResolvedTexture(const ImGuiTextureRegistry& registry, uint64_t id)
{
	const ImGuiTextureInfo* info = registry.Resolve(id);
	return info ? info->Texture.Get() : nullptr;
}

TEST(ImGuiTextureRegistry, PersistentSlotsAreHandedOutReplacedAndReusedLastInFirstOut)
{
	ImGuiTextureRegistry registry;
	std::vector<RHI::TextureHandle> textures;
	for (int i = 0; i < 4; ++i)
		textures.push_back(FakeTexture::Make());

	EXPECT_EQ(registry.RegisterPersistent(textures[0], RHI::AllSubresources, 0), 1u);
	EXPECT_EQ(registry.RegisterPersistent(textures[1], RHI::AllSubresources, 0), 2u);
	EXPECT_EQ(registry.RegisterPersistent(textures[2], RHI::AllSubresources, 0), 3u);

	// A requested id inside the table replaces that slot's texture (dropping its reference) and keeps the id.
	auto replaced = std::make_shared<bool>(true);
	{
		RHI::TextureHandle old(new FakeTexture(1, 1, replaced));
		EXPECT_EQ(registry.RegisterPersistent(old, RHI::AllSubresources, 0), 4u);
	}
	EXPECT_EQ(registry.RegisterPersistent(textures[3], RHI::AllSubresources, 4), 4u);
	EXPECT_FALSE(*replaced);
	EXPECT_EQ(ResolvedTexture(registry, 4), textures[3].Get());
	// A requested id outside the table gets a new slot.
	EXPECT_EQ(registry.RegisterPersistent(textures[0], RHI::AllSubresources, 300), 5u);

	// Released slots come back last in, first out, before never-used ones.
	registry.ReleasePersistent(2);
	registry.ReleasePersistent(3);
	EXPECT_EQ(registry.RegisterPersistent(textures[1], RHI::AllSubresources, 0), 3u);
	EXPECT_EQ(registry.RegisterPersistent(textures[1], RHI::AllSubresources, 0), 2u);
	EXPECT_EQ(registry.RegisterPersistent(textures[1], RHI::AllSubresources, 0), 6u);
}

TEST(ImGuiTextureRegistry, ReleaseLeavesZeroForeignAndFreeSlotsAlone)
{
	ImGuiTextureRegistry registry;
	RHI::TextureHandle texture = FakeTexture::Make();
	ASSERT_EQ(registry.RegisterPersistent(texture, RHI::AllSubresources, 0), 1u);
	ASSERT_EQ(registry.RegisterPersistent(texture, RHI::AllSubresources, 0), 2u);

	for (uint64_t id : { uint64_t(0), uint64_t(3), uint64_t(511), FrameId(0, 0), uint64_t(1) << 32 })
		registry.ReleasePersistent(id);
	EXPECT_EQ(ResolvedTexture(registry, 1), texture.Get());
	EXPECT_EQ(ResolvedTexture(registry, 2), texture.Get());

	// Released twice, slot 2 is on the free list once: two owners must never share it.
	registry.ReleasePersistent(2);
	registry.ReleasePersistent(2);
	EXPECT_EQ(registry.RegisterPersistent(texture, RHI::AllSubresources, 0), 2u);
	EXPECT_EQ(registry.RegisterPersistent(texture, RHI::AllSubresources, 0), 3u);
}

TEST(ImGuiTextureRegistry, RequestingAFreeSlotTakesItOffTheFreeList)
{
	ImGuiTextureRegistry registry;
	RHI::TextureHandle texture = FakeTexture::Make();
	for (int i = 0; i < 3; ++i)
		registry.RegisterPersistent(texture, RHI::AllSubresources, 0);
	registry.ReleasePersistent(2);

	EXPECT_EQ(registry.RegisterPersistent(texture, RHI::AllSubresources, 2), 2u);
	EXPECT_EQ(registry.RegisterPersistent(texture, RHI::AllSubresources, 0), 4u);
}

TEST(ImGuiTextureRegistry, PersistentSlotsStopBelowThePerFrameIds)
{
	ImGuiTextureRegistry registry;
	RHI::TextureHandle texture = FakeTexture::Make();
	for (uint64_t expected = 1; expected <= 511; ++expected)
		ASSERT_EQ(registry.RegisterPersistent(texture, RHI::AllSubresources, 0), expected);
	EXPECT_EQ(registry.RegisterPersistent(texture, RHI::AllSubresources, 0), 0u);

	registry.ReleasePersistent(17);
	EXPECT_EQ(registry.RegisterPersistent(texture, RHI::AllSubresources, 0), 17u);
}

TEST(ImGuiTextureRegistry, FrameIdsAreSharedWithinAFrameAndChangeHighBitsNextFrame)
{
	ImGuiTextureRegistry registry;
	registry.BeginFrame();
	const uint32_t frame = registry.GetFrameCounter();
	RHI::TextureHandle a = FakeTexture::Make(4, 6);
	RHI::TextureHandle b = FakeTexture::Make();

	const uint64_t first = registry.CreateFrameTexture(a, RHI::AllSubresources, false, false);
	EXPECT_EQ(first, FrameId(frame, 0));
	// "All" spelled out against the texture's 4 mips and 6 slices is the same view.
	EXPECT_EQ(registry.CreateFrameTexture(a, { 0, 4, 0, 6 }, false, false), first);
	EXPECT_EQ(registry.CreateFrameTexture(a, { 1, RHI::TextureSubresourceSet::AllMipLevels, 2, 1 }, false, false), FrameId(frame, 1));
	EXPECT_EQ(registry.CreateFrameTexture(a, RHI::AllSubresources, true, false), FrameId(frame, 2));
	EXPECT_EQ(registry.CreateFrameTexture(b, RHI::AllSubresources, false, false), FrameId(frame, 3));

	const ImGuiTextureInfo* info = registry.Resolve(FrameId(frame, 1));
	ASSERT_NE(info, nullptr);
	EXPECT_EQ(info->Subresources.numMipLevels, 3u);
	EXPECT_EQ(info->Subresources.numArraySlices, 1u);
	EXPECT_TRUE(registry.Resolve(FrameId(frame, 2))->DisplayFlag0);

	registry.BeginFrame();
	const uint64_t next = registry.CreateFrameTexture(a, RHI::AllSubresources, false, false);
	EXPECT_EQ(next & 0xFFFFFFFFu, first & 0xFFFFFFFFu);
	EXPECT_NE(next >> 32, first >> 32);
}

TEST(ImGuiTextureRegistry, UntrustedIdsDrawWithSlotOneOrNothing)
{
	ImGuiTextureRegistry registry;
	RHI::TextureHandle fallback = FakeTexture::Make();
	RHI::TextureHandle persistent = FakeTexture::Make();
	RHI::TextureHandle perFrame = FakeTexture::Make();
	registry.BeginFrame();
	const uint32_t frame = registry.GetFrameCounter();
	ASSERT_EQ(registry.RegisterPersistent(fallback, RHI::AllSubresources, 0), 1u);
	ASSERT_EQ(registry.RegisterPersistent(persistent, RHI::AllSubresources, 0), 2u);
	ASSERT_EQ(registry.RegisterPersistent(persistent, RHI::AllSubresources, 0), 3u);
	registry.ReleasePersistent(3);
	ASSERT_EQ(registry.CreateFrameTexture(perFrame, RHI::AllSubresources, false, false), FrameId(frame, 0));

	struct Case
	{
		const char* Name;
		uint64_t Id;
		RHI::ITexture* Expected;
	};
	const Case cases[] = {
		{ "persistent slot", 2, persistent.Get() },
		{ "this frame's id", FrameId(frame, 0), perFrame.Get() },
		{ "id 0", 0, fallback.Get() },
		{ "released slot", 3, fallback.Get() },
		{ "slot outside the table", 40, fallback.Get() },
		{ "last slot below per-frame ids, never used", 511, fallback.Get() },
		{ "per-frame id of an earlier frame", FrameId(frame - 1, 0), fallback.Get() },
		{ "per-frame id past the end", FrameId(frame, 1), fallback.Get() },
		{ "largest low bits", FrameId(frame, 0xFFFFFFFFu - 512), fallback.Get() },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ResolvedTexture(registry, c.Id), c.Expected) << c.Name;

	// With slot 1 empty there is nothing to fall back to: the command is skipped.
	registry.ReleasePersistent(1);
	EXPECT_EQ(registry.Resolve(0), nullptr);
	EXPECT_EQ(registry.Resolve(FrameId(frame + 1, 0)), nullptr);
	EXPECT_EQ(ResolvedTexture(registry, 2), persistent.Get());
}

TEST(ImGuiTextureRegistry, FrameAndClearReleaseTexturesButKeepTheFrameCount)
{
	ImGuiTextureRegistry registry;
	auto frameAlive = std::make_shared<bool>(true);
	auto persistentAlive = std::make_shared<bool>(true);
	registry.BeginFrame();
	registry.CreateFrameTexture(RHI::TextureHandle(new FakeTexture(1, 1, frameAlive)), RHI::AllSubresources, false, false);
	const uint64_t persistent = registry.RegisterPersistent(RHI::TextureHandle(new FakeTexture(1, 1, persistentAlive)), RHI::AllSubresources, 0);
	EXPECT_TRUE(*frameAlive);
	registry.BeginFrame();
	EXPECT_FALSE(*frameAlive);

	const uint32_t frame = registry.GetFrameCounter();
	registry.Clear();
	EXPECT_FALSE(*persistentAlive);
	EXPECT_EQ(registry.Resolve(persistent), nullptr);
	EXPECT_EQ(registry.GetFrameCounter(), frame);
	EXPECT_EQ(registry.RegisterPersistent(FakeTexture::Make(), RHI::AllSubresources, 0), 1u);
}

} // namespace
} // namespace Vorna
