#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/RenderPass.h"

#include "Gpu/Renderer2DFixture.h"

#include "Vorna/Math/AABB.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>

#include <tuple>

namespace Vorna {

namespace {

using TestSupport::IsColour;
using Stream = Renderer2D::Stream;

constexpr uint32_t Red = 0xFF0000FFu;
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t Blue = 0xFFFF0000u;
constexpr uint32_t White = 0xFFFFFFFFu;

class Renderer2DGpuTest : public TestSupport::Renderer2DTest
{
};

size_t Count(const std::string& text, const std::string& line)
{
	size_t count = 0;
	for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
		++count;
	return count;
}

} // namespace

// A red unit quad at the centre covers columns and rows 16 to 47 and nothing else.
TEST_F(Renderer2DGpuTest, AColouredQuadFillsItsPixels)
{
	DrawFrame([](Renderer2D& renderer) { renderer.DrawQuad(glm::vec2(0.0f), glm::vec2(1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)); });
	for (const auto& [column, row] : { std::pair{ 16u, 16u }, std::pair{ 47u, 47u }, std::pair{ 32u, 20u }, std::pair{ 20u, 40u } })
		EXPECT_TRUE(IsColour(Pixel(column, row), 255, 0, 0)) << column << "," << row;
	for (const auto& [column, row] : { std::pair{ 15u, 32u }, std::pair{ 48u, 32u }, std::pair{ 32u, 15u }, std::pair{ 32u, 48u }, std::pair{ 0u, 0u } })
		EXPECT_TRUE(IsColour(Pixel(column, row), Clear, Clear, Clear)) << column << "," << row;
	EXPECT_EQ(m_Renderer->GetDrawStats().DrawCalls, 1u);
	EXPECT_EQ(m_Renderer->GetDrawStats().QuadCount, 1u);

	const std::string log = LogSinceStart();
	const uint32_t frame = Renderer::GetCurrentFrameIndex();
	EXPECT_EQ(Count(log, "[Renderer] Renderer2D::BeginScene frame " + std::to_string(frame) + "\n"), 1u) << log;
	EXPECT_EQ(Count(log, "[Renderer] Renderer2D::EndScene frame " + std::to_string(frame) + "\n"), 1u);
}

// A texture whose top-left quadrant is red shows red at the quad's top-left corner, whichever
// textured quad draws it: green top-right, blue bottom-left.
TEST_F(Renderer2DGpuTest, TexturedQuadsPutTheTexturesTopLeftAtTheirTopLeft)
{
	const Ref<Texture2D> texture = MakeTexture(2, 2, { Red, Green, Blue, White }, "Quadrants");
	const std::vector<std::pair<const char*, std::function<void(Renderer2D&)>>> draws = {
		{ "DrawQuad(position)", [&](Renderer2D& renderer) { renderer.DrawQuad(glm::vec2(0.0f), glm::vec2(2.0f), texture); } },
		{ "DrawQuad(transform)", [&](Renderer2D& renderer) { renderer.DrawQuad(glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)), texture); } },
		{ "DrawQuadBillboard", [&](Renderer2D& renderer) { renderer.DrawQuadBillboard(glm::vec3(0.0f), glm::vec2(2.0f), texture); } },
		{ "DrawRotatedQuad", [&](Renderer2D& renderer) { renderer.DrawRotatedQuad(glm::vec2(0.0f), glm::vec2(2.0f), 0.0f, texture); } },
	};
	for (const auto& [name, draw] : draws)
	{
		DrawFrame(draw);
		EXPECT_TRUE(IsColour(Pixel(4, 4), 255, 0, 0)) << name;
		EXPECT_TRUE(IsColour(Pixel(59, 4), 0, 255, 0)) << name;
		EXPECT_TRUE(IsColour(Pixel(4, 59), 0, 0, 255)) << name;
		EXPECT_TRUE(IsColour(Pixel(59, 59), 255, 255, 255)) << name;
	}
}

// A blue quad at depth 0.75 over the middle: of two lines behind it, the on-top one crosses it,
// the depth-tested one is hidden there; outside the quad both show.
TEST_F(Renderer2DGpuTest, AnOnTopLineStaysVisibleBehindAQuad)
{
	const float testedY = 1.0f - 24.5f / 32.0f; // row 24
	const float onTopY = 1.0f - 40.5f / 32.0f;  // row 40
	DrawFrame([&](Renderer2D& renderer) {
		renderer.DrawQuad(glm::vec3(0.0f, 0.0f, 0.5f), glm::vec2(1.0f), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
		renderer.DrawLine({ -1.0f, testedY, -0.5f }, { 1.0f, testedY, -0.5f }, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), false);
		renderer.DrawLine({ -1.0f, onTopY, -0.5f }, { 1.0f, onTopY, -0.5f }, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f), true);
	});
	EXPECT_TRUE(IsColour(Pixel(32, 24), 0, 0, 255)) << "the depth-tested line is hidden by the quad";
	EXPECT_TRUE(IsColour(Pixel(32, 40), 0, 255, 0)) << "the on-top line crosses the quad";
	EXPECT_TRUE(IsColour(Pixel(4, 24), 255, 0, 0)) << "the depth-tested line shows beside the quad";
	EXPECT_TRUE(IsColour(Pixel(4, 40), 0, 255, 0));
	EXPECT_EQ(m_Renderer->GetDrawStats().DrawCalls, 3u);
	EXPECT_EQ(m_Renderer->GetDrawStats().LineCount, 2u);
}

// Filled circles are drawn after the quads: the disc's centre is coloured, the corners of its
// quad stay clear, and a ring leaves its middle open.
TEST_F(Renderer2DGpuTest, FilledCirclesAreDrawn)
{
	DrawFrame([](Renderer2D& renderer) {
		renderer.FillCircle(glm::vec2(-0.5f, 0.0f), 0.4f, glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
		renderer.FillCircle(glm::vec2(0.5f, 0.0f), 0.4f, glm::vec4(1.0f, 1.0f, 0.0f, 1.0f), 0.3f);
	});
	EXPECT_TRUE(IsColour(Pixel(16, 32), 255, 255, 0)) << "disc centre";
	EXPECT_TRUE(IsColour(Pixel(4, 21), Clear, Clear, Clear)) << "outside the disc, inside its quad";
	EXPECT_TRUE(IsColour(Pixel(48, 32), Clear, Clear, Clear)) << "the ring's open middle";
	EXPECT_TRUE(IsColour(Pixel(48 + 11, 32), 255, 255, 0)) << "the ring";
	ASSERT_EQ(m_Renderer->GetLastDraws().size(), 1u);
	EXPECT_EQ(m_Renderer->GetLastDraws()[0].Source, Stream::Circles);
	EXPECT_EQ(m_Renderer->GetLastDraws()[0].Count, 12u);
}

// Right after construction every buffer is the specification's size; the buffer-boundary table:
// how many quads or lines give which draws with which counts; added buffers stay and are
// reused empty, with no draw calls.
TEST_F(Renderer2DGpuTest, BuffersFillCompletelyBeforeTheNextIsUsed)
{
	const uint64_t frames = Renderer::GetConfig().FramesInFlight;
	const Renderer2D::MemoryStatistics fresh = m_Renderer->GetMemoryStats();
	EXPECT_EQ(fresh.TotalAllocated, frames * 2'592'000u + 256'000u);
	EXPECT_EQ(fresh.GetAllocatedPerFrame(), fresh.TotalAllocated / frames);
	EXPECT_EQ(fresh.Used, 0u);

	DrawFrame([](Renderer2D&) {});
	EXPECT_EQ(m_Renderer->GetDrawStats().DrawCalls, 0u) << "an empty frame draws nothing";
	EXPECT_EQ(m_Renderer->GetMemoryStats().Used, 0u);

	using Draws = std::vector<std::tuple<Stream, uint32_t, uint32_t>>; // stream, buffer, count
	const std::vector<std::tuple<uint32_t, uint32_t, Draws>> table = {
		{ 5000, 0, { { Stream::Quads, 0, 30000 } } },
		{ 5001, 0, { { Stream::Quads, 0, 30000 }, { Stream::Quads, 1, 6 } } },
		{ 10001, 0, { { Stream::Quads, 0, 30000 }, { Stream::Quads, 1, 30000 }, { Stream::Quads, 2, 6 } } },
		{ 0, 1000, { { Stream::Lines, 0, 2000 } } },
		{ 0, 1001, { { Stream::Lines, 0, 2000 }, { Stream::Lines, 1, 2 } } },
	};
	for (const auto& [quads, lines, expected] : table)
	{
		m_Renderer->ResetStats();
		DrawFrame([&](Renderer2D& renderer) {
			for (uint32_t quad = 0; quad < quads; ++quad)
				renderer.DrawQuad(glm::vec2(0.0f), glm::vec2(0.01f), glm::vec4(1.0f));
			for (uint32_t line = 0; line < lines; ++line)
				renderer.DrawLine({ 0.0f, 0.0f, 0.0f }, { 0.01f, 0.0f, 0.0f });
		});
		Draws drawn;
		for (const Renderer2D::DrawRecord& record : m_Renderer->GetLastDraws())
			drawn.emplace_back(record.Source, record.Buffer, record.Count);
		EXPECT_EQ(drawn, expected) << quads << " quads, " << lines << " lines";
		EXPECT_EQ(m_Renderer->GetDrawStats().DrawCalls, expected.size());
		EXPECT_EQ(m_Renderer->GetDrawStats().QuadCount, quads);
		EXPECT_EQ(m_Renderer->GetDrawStats().LineCount, lines);
	}
	EXPECT_EQ(m_Renderer->GetBufferCount(Stream::Quads), 3u);
	EXPECT_EQ(m_Renderer->GetBufferCount(Stream::Lines), 2u);
	EXPECT_EQ(m_Renderer->GetMemoryStats().TotalAllocated, fresh.TotalAllocated + frames * (2 * 880'000u + 56'000u));

	m_Renderer->ResetStats();
	DrawFrame([](Renderer2D&) {});
	EXPECT_EQ(m_Renderer->GetDrawStats().DrawCalls, 0u) << "the added buffers are reused empty";
	EXPECT_EQ(m_Renderer->GetBufferCount(Stream::Quads), 3u);
	EXPECT_TRUE(m_Renderer->GetQuadVertices(2).empty());
}

// Slot 0 is the white texture; one texture twice takes one slot, by image or by asset handle;
// textures made at run time (handle 0) never share a slot; the 33rd distinct texture starts a
// second batch, drawn with its own slots.
TEST_F(Renderer2DGpuTest, TexturesTakeOneSlotEachAndA33rdStartsABatch)
{
	const Ref<Texture2D> first = MakeTexture(1, 1, { Red }, "First");
	const Ref<Texture2D> second = MakeTexture(1, 1, { Green }, "Second");
	const Ref<Texture2D> sameAssetAsFirst = MakeTexture(1, 1, { Blue }, "SameAsset");
	first->Handle = 1234;
	sameAssetAsFirst->Handle = 1234;
	DrawFrame([&](Renderer2D& renderer) {
		renderer.DrawQuad(glm::mat4(1.0f), first);
		renderer.DrawQuad(glm::mat4(1.0f), first);
		renderer.DrawQuad(glm::vec2(0.0f), glm::vec2(1.0f), second);
		renderer.DrawQuad(glm::vec2(0.0f), glm::vec2(1.0f), sameAssetAsFirst);
		renderer.DrawQuad(glm::vec2(0.0f), glm::vec2(1.0f), glm::vec4(1.0f));
	});
	const auto vertices = m_Renderer->GetQuadVertices();
	ASSERT_EQ(vertices.size(), 20u);
	const float expectedSlots[5] = { 1.0f, 1.0f, 2.0f, 1.0f, 0.0f };
	for (uint32_t quad = 0; quad < 5; ++quad)
		EXPECT_EQ(vertices[quad * 4].TexIndex, expectedSlots[quad]) << "quad " << quad;
	EXPECT_EQ(m_Renderer->GetTextureSlot(0), Renderer::GetWhiteTexture());
	EXPECT_EQ(m_Renderer->GetTextureSlot(3), nullptr);

	std::vector<Ref<Texture2D>> textures;
	for (uint32_t index = 0; index < 33; ++index)
		textures.push_back(MakeTexture(1, 1, { 0xFF000000u | (index * 7u) << 8 | (255u - index * 7u) }, "Distinct"));
	DrawFrame([&](Renderer2D& renderer) {
		for (uint32_t index = 0; index < 32; ++index)
			renderer.DrawQuad(glm::vec3(0.0f), glm::vec2(0.1f), textures[index]);
		renderer.DrawQuad(glm::vec3(0.0f), glm::vec2(2.0f), textures[32]);
	});
	EXPECT_EQ(m_Renderer->GetQuadBatchCount(), 2u);
	ASSERT_EQ(m_Renderer->GetLastDraws().size(), 2u) << "one more draw call";
	EXPECT_EQ(m_Renderer->GetLastDraws()[0].Count, 31u * 6u) << "31 textures besides the white one";
	EXPECT_EQ(m_Renderer->GetLastDraws()[1].Batch, 1u);
	EXPECT_EQ(m_Renderer->GetLastDraws()[1].Count, 2u * 6u);
	EXPECT_EQ(m_Renderer->GetQuadVertices(1)[4].TexIndex, 2.0f);
	EXPECT_TRUE(IsColour(Pixel(32, 32), 255 - 32 * 7, 32 * 7, 0)) << "the last quad shows its own texture";
}

// The line shapes: a rotated rectangle's four edges in the stream `onTop` picks, a box's twelve
// edges in their order, and a billboard spanning the camera's right and up vectors.
TEST_F(Renderer2DGpuTest, ShapesEmitTheirCornersInOrder)
{
	m_Renderer->BeginScene(Camera(), glm::lookAtRH(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
	m_Renderer->DrawRotatedRect(glm::vec2(1.0f, 0.0f), glm::vec2(2.0f, 1.0f), glm::half_pi<float>(), glm::vec4(1.0f), true);
	AABB box;
	box.Min = { 0.0f, 0.0f, 0.0f };
	box.Max = { 1.0f, 2.0f, 3.0f };
	m_Renderer->DrawAABB(box, glm::translate(glm::mat4(1.0f), { 10.0f, 0.0f, 0.0f }), glm::vec4(1.0f));
	m_Renderer->DrawQuadBillboard(glm::vec3(0.0f), glm::vec2(2.0f, 4.0f), glm::vec4(1.0f));

	const auto rect = m_Renderer->GetLineVertices(true);
	ASSERT_EQ(rect.size(), 8u) << "four lines in the on-top stream";
	// Corner (-0.5, -0.5) of a 2x1 rectangle turned a quarter left about (1, 0): (1.5, -1).
	EXPECT_NEAR(rect[0].Position.x, 1.5f, 1e-6f);
	EXPECT_NEAR(rect[0].Position.y, -1.0f, 1e-6f);
	EXPECT_EQ(rect[7].Position, rect[0].Position) << "the last edge closes the rectangle";

	const auto edges = m_Renderer->GetLineVertices(false);
	ASSERT_EQ(edges.size(), 24u);
	const glm::vec3 expected[6] = { { 10.0f, 0.0f, 3.0f }, { 10.0f, 2.0f, 3.0f }, { 10.0f, 2.0f, 3.0f }, { 11.0f, 2.0f, 3.0f }, { 10.0f, 0.0f, 0.0f }, { 10.0f, 2.0f, 0.0f } };
	EXPECT_EQ(edges[0].Position, expected[0]);
	EXPECT_EQ(edges[1].Position, expected[1]);
	EXPECT_EQ(edges[2].Position, expected[2]);
	EXPECT_EQ(edges[3].Position, expected[3]);
	EXPECT_EQ(edges[8].Position, expected[4]) << "the far face starts the second group";
	EXPECT_EQ(edges[9].Position, expected[5]);
	EXPECT_EQ(edges[16].Position, expected[0]) << "then the four edges joining the faces";
	EXPECT_EQ(edges[17].Position, expected[4]);

	// Looking along +x with y up, the camera's right is +z: corner (-0.5, -0.5) lies at z = -1, y = -2.
	const auto billboard = m_Renderer->GetQuadVertices();
	ASSERT_EQ(billboard.size(), 4u);
	EXPECT_NEAR(billboard[0].Position.z, -1.0f, 1e-6f);
	EXPECT_NEAR(billboard[0].Position.y, -2.0f, 1e-6f);
	EXPECT_NEAR(billboard[0].Position.x, 0.0f, 1e-6f);
	m_Renderer->EndScene();
	EXPECT_EQ(m_Renderer->GetDrawStats().LineCount, 16u);
}

// The 5,000th quad of a frame still goes to buffer 0 and the 5,001st starts buffer 1, whichever
// quad member draws it.
TEST_F(Renderer2DGpuTest, TheBufferBoundaryHoldsForEveryQuadMember)
{
	const Ref<Texture2D> texture = MakeTexture(1, 1, { White }, "Boundary");
	const std::vector<std::pair<const char*, std::function<void(Renderer2D&)>>> members = {
		{ "DrawQuad(transform)", [](Renderer2D& renderer) { renderer.DrawQuad(glm::mat4(1.0f), glm::vec4(1.0f)); } },
		{ "DrawQuad(texture)", [&](Renderer2D& renderer) { renderer.DrawQuad(glm::vec2(0.0f), glm::vec2(1.0f), texture); } },
		{ "DrawQuadBillboard", [](Renderer2D& renderer) { renderer.DrawQuadBillboard(glm::vec3(0.0f), glm::vec2(1.0f), glm::vec4(1.0f)); } },
		{ "DrawRotatedQuad", [](Renderer2D& renderer) { renderer.DrawRotatedQuad(glm::vec2(0.0f), glm::vec2(1.0f), 1.0f, glm::vec4(1.0f)); } },
	};
	for (const auto& [name, member] : members)
	{
		m_Renderer->BeginScene(Camera(), glm::mat4(1.0f));
		for (uint32_t quad = 0; quad < 4999; ++quad)
			m_Renderer->DrawQuad(glm::vec2(0.0f), glm::vec2(0.01f), glm::vec4(1.0f));
		member(*m_Renderer);
		EXPECT_EQ(m_Renderer->GetQuadVertices(0).size(), 20000u) << name;
		EXPECT_TRUE(m_Renderer->GetQuadVertices(1).empty()) << name;
		member(*m_Renderer);
		EXPECT_EQ(m_Renderer->GetQuadVertices(1).size(), 4u) << name;
		m_Renderer->EndScene();
	}
	Finish();
}

// Recorded frames run on the render side one frame later, each frame slot with its own buffers:
// over more frames than are in flight, each frame's quad has its own colour, and the last shows.
TEST_F(Renderer2DGpuTest, FramesRecordedAheadDrawTheirOwnVertices)
{
	Renderer::EndImmediateSubmission();
	const uint32_t frames = Renderer::GetConfig().FramesInFlight + 2;
	std::vector<uint32_t> frameIndices;
	for (uint32_t frame = 0; frame < frames; ++frame)
	{
		m_Application->SubmitFrame(true);
		frameIndices.push_back(Renderer::GetCurrentFrameIndex());
		const float shade = float(frame + 1) / float(frames);
		m_Renderer->BeginScene(Camera(), glm::mat4(1.0f));
		m_Renderer->DrawQuad(glm::vec2(0.0f), glm::vec2(1.0f), glm::vec4(shade, 0.0f, 1.0f - shade, 1.0f));
		m_Renderer->DrawLine({ -1.0f, -0.9f, 0.0f }, { 1.0f, -0.9f, 0.0f }, glm::vec4(0.0f, shade, 0.0f, 1.0f));
		m_Renderer->EndScene();
	}
	m_Application->SubmitFrame(true);
	Renderer::BeginImmediateSubmission();
	Finish();
	m_Pixels.clear();
	EXPECT_NE(frameIndices.front(), frameIndices[1]) << "the frames go round the slots";
	EXPECT_TRUE(IsColour(Pixel(32, 32), 255, 0, 0)) << "the last frame's quad";
	EXPECT_EQ(Pixel(5, 60)[1], 255) << "and its line";
}

// The current target changes nothing; another one replaces the render pass and the pipelines,
// made for that framebuffer.
TEST_F(Renderer2DGpuTest, SetTargetFramebufferReplacesThePassOnlyForANewTarget)
{
	const Ref<RenderPass> pass = m_Renderer->GetRenderPass();
	const Ref<Pipeline> quad = m_Renderer->GetQuadPipeline();
	const Ref<Pipeline> line = m_Renderer->GetLinePipeline(false);
	const Ref<Pipeline> text = m_Renderer->GetTextPipeline();
	m_Renderer->SetTargetFramebuffer(m_Target);
	EXPECT_EQ(m_Renderer->GetRenderPass(), pass);
	EXPECT_EQ(m_Renderer->GetQuadPipeline(), quad);
	EXPECT_EQ(m_Renderer->GetLinePipeline(false), line);
	EXPECT_EQ(m_Renderer->GetTextPipeline(), text);

	const Ref<Framebuffer> other = MakeTarget("Other");
	m_Renderer->SetTargetFramebuffer(other);
	EXPECT_NE(m_Renderer->GetRenderPass(), pass);
	EXPECT_EQ(m_Renderer->GetRenderPass()->GetTargetFramebuffer(), other);
	for (const Ref<Pipeline>& pipeline : { m_Renderer->GetQuadPipeline(), m_Renderer->GetLinePipeline(false), m_Renderer->GetLinePipeline(true), m_Renderer->GetTextPipeline() })
		EXPECT_EQ(pipeline->GetSpecification().TargetFramebuffer, other) << pipeline->GetSpecification().DebugName;
	EXPECT_NE(m_Renderer->GetQuadPipeline(), quad);
	EXPECT_NE(m_Renderer->GetLinePipeline(false), line);
	EXPECT_NE(m_Renderer->GetTextPipeline(), text);
	EXPECT_EQ(m_Renderer->GetFramebuffer()->GetSpecification().DebugName, "Renderer2D Framebuffer");
}

// Lines are drawn with the width in effect at EndScene (2 until set; the device has wide lines),
// through pipelines of that width.
TEST_F(Renderer2DGpuTest, LinesTakeTheWidthInEffectAtEndScene)
{
	constexpr float Row32 = 1.0f - 32.5f / 32.0f; // the centre of row 32
	auto thickness = [&](float width) {
		m_Renderer->SetLineWidth(width);
		DrawFrame([](Renderer2D& renderer) { renderer.DrawLine({ -1.0f, Row32, 0.0f }, { 1.0f, Row32, 0.0f }, glm::vec4(1.0f), true); });
		uint32_t rows = 0;
		for (uint32_t row = 0; row < Size; ++row)
			rows += IsColour(Pixel(32, row), 255, 255, 255) ? 1 : 0;
		return rows;
	};
	ASSERT_GE(Utils::GetGraphicsDevice()->getMaxLineWidth(), 5.0f) << "lavapipe draws wide lines";
	EXPECT_EQ(m_Renderer->GetLinePipeline(false)->GetSpecification().LineWidth, 2.0f) << "made 2 wide";
	EXPECT_EQ(thickness(1.0f), 1u);
	EXPECT_EQ(m_Renderer->GetLinePipeline(true)->GetSpecification().LineWidth, 1.0f);
	EXPECT_EQ(thickness(3.0f), 3u);
	EXPECT_EQ(m_Renderer->GetLinePipeline(false)->GetSpecification().LineWidth, 3.0f);
	EXPECT_EQ(m_Renderer->GetLineWidth(), 3.0f);
}

} // namespace Vorna
