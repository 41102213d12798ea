#include "ImGui/FakeRhiObjects.h"

#include "Vorna/ImGui/ImGuiBindingSetCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorna {
namespace {

using Testing::FakeBindingSet;
using Testing::FakeTexture;

// Records the views it was asked for; fails while `Fail` is set.
class RecordingBindingSetFactory : public ImGuiBindingSetFactory
{
public:
	RHI::BindingSetHandle CreateBindingSet(const ImGuiBindingKey& key) override
	{
		Requests.push_back(key);
		return Fail ? nullptr : RHI::BindingSetHandle(new FakeBindingSet(key.Texture));
	}

	std::vector<ImGuiBindingKey> Requests;
	bool Fail = false;
};

struct BindingSetCacheFixture : ::testing::Test
{
	RecordingBindingSetFactory Factory;
	ImGuiBindingSetCache Cache{ Factory };
};

TEST_F(BindingSetCacheFixture, OneSetPerViewWhateverTheFlagsOrSpelling)
{
	RHI::TextureHandle texture = FakeTexture::Make(3, 2);
	Cache.BeginFrame();
	RHI::IBindingSet* set = Cache.Get({ texture, RHI::AllSubresources, false, false });
	ASSERT_NE(set, nullptr);
	EXPECT_EQ(Cache.Get({ texture, { 0, 3, 0, 2 }, true, true }), set);
	EXPECT_NE(Cache.Get({ texture, { 1, 1, 0, 2 }, false, false }), set);

	ASSERT_EQ(Factory.Requests.size(), 2u);
	EXPECT_EQ(Factory.Requests[0].Subresources.numMipLevels, 3u) << "the factory gets resolved subresources";
	EXPECT_EQ(Factory.Requests[0].Subresources.numArraySlices, 2u);
}

TEST_F(BindingSetCacheFixture, ASetUnusedForThreeRenderCallsIsDropped)
{
	const ImGuiTextureInfo info{ FakeTexture::Make() };

	Cache.BeginFrame();
	Cache.Get(info);
	Cache.BeginFrame();
	Cache.BeginFrame();
	EXPECT_EQ(Cache.GetSize(), 1u) << "used two calls ago: kept";
	Cache.Get(info);
	EXPECT_EQ(Factory.Requests.size(), 1u);

	Cache.BeginFrame();
	Cache.BeginFrame();
	Cache.BeginFrame();
	EXPECT_EQ(Cache.GetSize(), 0u) << "used three calls ago: dropped";
	Cache.Get(info);
	EXPECT_EQ(Factory.Requests.size(), 2u);
}

TEST_F(BindingSetCacheFixture, MoreThanTheLimitAfterPruningEmptiesTheCache)
{
	std::vector<RHI::TextureHandle> textures;
	for (size_t i = 0; i <= ImGuiBindingSetCache::MaxEntries; ++i)
		textures.push_back(FakeTexture::Make());

	Cache.BeginFrame();
	for (size_t i = 0; i < ImGuiBindingSetCache::MaxEntries; ++i)
		Cache.Get({ textures[i] });
	Cache.BeginFrame();
	EXPECT_EQ(Cache.GetSize(), ImGuiBindingSetCache::MaxEntries) << "at the limit: kept";

	Cache.Get({ textures.back() });
	Cache.BeginFrame();
	EXPECT_EQ(Cache.GetSize(), 0u);
}

TEST_F(BindingSetCacheFixture, AFailedCreationIsNotCachedAndIsRetried)
{
	const ImGuiTextureInfo info{ FakeTexture::Make() };
	Cache.BeginFrame();
	Factory.Fail = true;
	EXPECT_EQ(Cache.Get(info), nullptr);
	EXPECT_EQ(Cache.GetSize(), 0u);
	Factory.Fail = false;
	EXPECT_NE(Cache.Get(info), nullptr);
	EXPECT_EQ(Factory.Requests.size(), 2u);
}

} // namespace
} // namespace Vorna
