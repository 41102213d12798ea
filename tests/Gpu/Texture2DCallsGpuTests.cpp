#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Script/ScriptGlue/Texture2DCalls.h"

#include "Gpu/ImmediateRendererTest.h"
#include "Support/FakeAssetManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorna {

namespace {

// Script-made textures on a real device, in a project served by the in-memory asset manager.
class Texture2DCallsGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	void SetUp() override
	{
		ImmediateRendererTest::SetUp();
		Project::SetActiveState(Ref<Project>::Create(), Ref<TestSupport::FakeAssetManager>::Create());
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		ImmediateRendererTest::TearDown();
	}
};

} // namespace

// The colours a script writes reach the GPU image's first level, and the mips are made from them.
TEST_F(Texture2DCallsGpuTest, WrittenPixelsAreUploadedWithTheirMips)
{
	uint64_t handle = 0;
	ASSERT_TRUE(InternalCalls::Texture2D_Create(2, 2, int32_t(TextureWrap::Repeat), int32_t(TextureFilter::Linear), &handle));
	const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(handle);
	ASSERT_TRUE(texture);
	ASSERT_TRUE(texture->GetHandle()) << "the GPU image exists";
	EXPECT_EQ(texture->GetMipLevelCount(), 2u);

	std::vector<glm::vec4> colors { { 1, 0, 0, 1 }, { 0, 0.5f, 0, 1 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 } };
	Tessel::Array<glm::vec4> array;
	array.m_Elements = colors.data();
	array.m_Length = int32_t(colors.size());
	InternalCalls::Texture2D_SetData(handle, array);

	const std::vector<uint8_t> expected { 255, 0, 0, 255, 0, 127, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255 };
	EXPECT_EQ(ReadLevel(*texture->GetImage(), 0), expected);
	const std::vector<uint8_t> mip = ReadLevel(*texture->GetImage(), 1);
	ASSERT_EQ(mip.size(), 4u);
	EXPECT_NEAR(mip[3], (255 + 255 + 0 + 255) / 4, 1) << "the alpha of the box-filtered level";
	EXPECT_EQ(Count(LogSinceStart(), "Validation Error"), 0u);
}

} // namespace Vorna
