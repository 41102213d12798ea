#include "Vorna/Renderer/FloorGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Vorna {

namespace {

// Records what the grid asks of the renderer, in order.
class RecordingFloorGridBackend : public FloorGridBackend
{
public:
	using Value = std::variant<float, glm::vec4>;
	std::vector<FloorGridPipelineDescription> Created;
	std::vector<std::pair<std::string, Value>> Uniforms; // in upload order
	std::vector<size_t> DrawsAfterUniform;               // how many uniforms had been set at each draw

	void Create(const FloorGridPipelineDescription& description) override { Created.push_back(description); }
	void SetUniform(const std::string& name, const glm::vec4& value) override { Uniforms.emplace_back(name, value); }
	void SetUniform(const std::string& name, float value) override { Uniforms.emplace_back(name, value); }
	void DrawFullscreenQuad() override { DrawsAfterUniform.push_back(Uniforms.size()); }
};

// The settings a new grid draws with, under the names the grid shader declares.
const std::vector<std::pair<std::string, RecordingFloorGridBackend::Value>> DefaultUniforms = {
	{ "u_Settings.XAxisColor", glm::vec4(0.9f, 0.2f, 0.2f, 0.75f) },
	{ "u_Settings.ZAxisColor", glm::vec4(0.2f, 0.4f, 0.95f, 0.75f) },
	{ "u_Settings.MinorColor", glm::vec4(0.7f, 0.7f, 0.7f, 0.25f) },
	{ "u_Settings.MajorColor", glm::vec4(0.85f, 0.85f, 0.85f, 0.45f) },
	{ "u_Settings.MeterColor", glm::vec4(0.92f, 0.82f, 0.5f, 0.55f) },
	{ "u_Settings.BaseCellSize", 1.0f },
	{ "u_Settings.FadeDistance", 400.0f },
	{ "u_Settings.AxisLineWidthPx", 1.8f },
	{ "u_Settings.MinorLineWidthPx", 1.0f },
	{ "u_Settings.MajorLineWidthPx", 1.5f },
	{ "u_Settings.MeterLineWidthPx", 1.2f },
	{ "u_Settings.DepthFadeRange", 0.5f },
};

TEST(FloorGrid, InitBuildsAnOverlayPipelineAndUploadsTheDefaults)
{
	Ref<RecordingFloorGridBackend> backend = Ref<RecordingFloorGridBackend>::Create();
	Ref<FloorGrid> grid = Ref<FloorGrid>::Create();
	grid->Init(backend);

	ASSERT_EQ(backend->Created.size(), 1u);
	const FloorGridPipelineDescription& pipeline = backend->Created[0];
	EXPECT_EQ(pipeline.ShaderName, "FloorGrid");
	EXPECT_EQ(pipeline.DebugName, "FloorGrid");
	EXPECT_FALSE(pipeline.BackfaceCulling);
	EXPECT_FALSE(pipeline.DepthTest);
	EXPECT_FALSE(pipeline.DepthWrite);
	EXPECT_EQ(pipeline.Stride, 20u);
	ASSERT_EQ(pipeline.Layout.size(), 2u);
	EXPECT_EQ(pipeline.Layout[0].Name, "a_Position");
	EXPECT_EQ(pipeline.Layout[0].Offset, 0u);
	EXPECT_EQ(pipeline.Layout[1].Name, "a_TexCoord");
	EXPECT_EQ(pipeline.Layout[1].Offset, 12u);
	EXPECT_EQ(pipeline.Layout[1].Offset + pipeline.Layout[1].Components * 4, pipeline.Stride);
	EXPECT_EQ(pipeline.CameraInput, "Camera");
	EXPECT_EQ(pipeline.DepthTextureInput, "u_DepthTexture");

	EXPECT_EQ(backend->Uniforms, DefaultUniforms);
	EXPECT_TRUE(backend->DrawsAfterUniform.empty());
}

TEST(FloorGrid, EveryDrawCarriesTheSettingsOfThatMoment)
{
	Ref<RecordingFloorGridBackend> backend = Ref<RecordingFloorGridBackend>::Create();
	Ref<FloorGrid> grid = Ref<FloorGrid>::Create();
	grid->Init(backend);
	grid->Render();
	grid->MinorLineWidthPx = 2.5f;
	grid->XAxisColor = { 1.0f, 0.0f, 0.0f, 1.0f };
	grid->Render();

	ASSERT_EQ(backend->DrawsAfterUniform.size(), 2u);
	ASSERT_EQ(backend->Uniforms.size(), 3 * DefaultUniforms.size());
	// Each draw follows a full upload: the first with the defaults, the second with the changes.
	EXPECT_EQ(backend->DrawsAfterUniform[0], 2 * DefaultUniforms.size());
	EXPECT_EQ(backend->DrawsAfterUniform[1], 3 * DefaultUniforms.size());
	auto expected = DefaultUniforms;
	expected[0].second = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
	expected[8].second = 2.5f;
	const decltype(expected) lastUpload(backend->Uniforms.end() - ptrdiff_t(DefaultUniforms.size()), backend->Uniforms.end());
	EXPECT_EQ(lastUpload, expected);
}

} // namespace

} // namespace Vorna
