#include "Vorna/Renderer/DebugRenderer.h"
#include "Vorna/Renderer/Pipeline.h"

#include "Gpu/Renderer2DFixture.h"

#include <glm/ext/matrix_transform.hpp>

namespace Vorna {

namespace {

using TestSupport::IsColour;

class DebugRendererGpuTest : public TestSupport::Renderer2DTest
{
protected:
	// One scene draw: the queue replayed into an open 2D frame, which the replay ends.
	void Draw()
	{
		m_Renderer->BeginScene(Camera(), glm::mat4(1.0f));
		m_Debug->Replay(m_Renderer);
		Finish();
		m_Pixels.clear();
	}

	Ref<DebugRenderer> m_Debug = Ref<DebugRenderer>::Create();
};

} // namespace

TEST_F(DebugRendererGpuTest, RequestsAppearInTheNextDrawOnceEachInOrder)
{
	glm::vec3 end(1.0f, 2.0f, 3.0f);
	m_Debug->DrawLine({ 0.0f, 0.0f, 0.0f }, end, { 1.0f, 0.0f, 0.0f, 1.0f });
	end.x = 9.0f; // requests hold copies of their arguments
	m_Debug->DrawLine({ 4.0f, 0.0f, 0.0f }, end, { 0.0f, 1.0f, 0.0f, 1.0f }, true);
	m_Debug->DrawCircle({ 1.0f, 1.0f, 1.0f }, { 0.0f, 0.5f, 0.0f }, 2.0f, { 0.0f, 0.0f, 1.0f, 1.0f });
	m_Debug->DrawQuadBillboard({ 0.0f, 3.0f, 0.0f }, { 0.5f, 0.25f }, { 1.0f, 1.0f, 0.0f, 1.0f });
	m_Renderer->BeginScene();
	EXPECT_TRUE(m_Renderer->GetLineVertices(false).empty()) << "nothing is drawn before the replay";

	Draw();
	const auto lines = m_Renderer->GetLineVertices(false);
	ASSERT_EQ(lines.size(), 2u + 64u) << "the line, then the circle's 32 segments";
	EXPECT_EQ(lines[1].Position, glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(lines[2].Color, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
	EXPECT_EQ(lines[65].Position, lines[2].Position) << "the circle closes";
	const auto onTop = m_Renderer->GetLineVertices(true);
	ASSERT_EQ(onTop.size(), 2u);
	EXPECT_EQ(onTop[0].Position, glm::vec3(4.0f, 0.0f, 0.0f));
	EXPECT_EQ(onTop[1].Position, glm::vec3(9.0f, 2.0f, 3.0f));
	const auto quads = m_Renderer->GetQuadVertices();
	ASSERT_EQ(quads.size(), 4u);
	EXPECT_EQ(quads[0].Position, glm::vec3(-0.25f, 2.875f, 0.0f)) << "the billboard faces the identity view";
	EXPECT_TRUE(m_Debug->GetQueue().empty());
	EXPECT_EQ(m_Renderer->GetDrawStats().DrawCalls, 3u);

	Draw();
	EXPECT_TRUE(m_Renderer->GetLineVertices(false).empty());
	EXPECT_TRUE(m_Renderer->GetLineVertices(true).empty());
	EXPECT_TRUE(m_Renderer->GetQuadVertices().empty());
	EXPECT_TRUE(m_Renderer->GetLastDraws().empty());
}

TEST_F(DebugRendererGpuTest, ALineWidthHoldsForItsBatchOnly)
{
	m_Renderer->SetLineWidth(1.5f);
	m_Debug->DrawLine({}, { 1.0f, 0.0f, 0.0f });
	m_Debug->SetLineWidth(3.0f);
	m_Renderer->BeginScene(Camera(), glm::mat4(1.0f));
	bool sawWidth = false;
	m_Debug->Replay(m_Renderer, [&](Renderer2D& renderer) { sawWidth = renderer.GetLineWidth() == 3.0f; });
	EXPECT_TRUE(sawWidth) << "the width holds for the rest of the batch";
	EXPECT_EQ(m_Renderer->GetLinePipeline(false)->GetSpecification().LineWidth, 3.0f) << "the batch's lines are drawn with it";
	EXPECT_EQ(m_Renderer->GetLineWidth(), 1.5f) << "and the earlier width is back after the batch";
	m_Debug->DrawLine({}, { 1.0f, 0.0f, 0.0f });
	Draw();
	EXPECT_EQ(m_Renderer->GetLinePipeline(false)->GetSpecification().LineWidth, 1.5f);
}

TEST_F(DebugRendererGpuTest, TransformsDrawTheirAxesFromTheOrigin)
{
	const glm::mat4 transform = glm::translate(glm::mat4(1.0f), { 1.0f, 2.0f, 3.0f });
	m_Debug->DrawTransform(transform, 2.0f);
	m_Debug->DrawTransform(transform, 0.0f);
	Draw();
	const auto lines = m_Renderer->GetLineVertices(true);
	ASSERT_EQ(lines.size(), 12u) << "on top by default";
	const glm::vec3 origin(1.0f, 2.0f, 3.0f);
	const glm::vec4 colours[] = { { 1.0f, 0.0f, 0.0f, 1.0f }, { 0.0f, 1.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 1.0f, 1.0f } };
	for (int axis = 0; axis < 3; ++axis)
	{
		glm::vec3 tip = origin;
		tip[axis] += 2.0f;
		EXPECT_EQ(lines[2 * axis].Position, origin);
		EXPECT_EQ(lines[2 * axis + 1].Position, tip);
		EXPECT_EQ(lines[2 * axis].Color, colours[axis]);
		EXPECT_EQ(lines[6 + 2 * axis].Position, origin) << "axis length 0: a zero-length line at the origin";
		EXPECT_EQ(lines[6 + 2 * axis + 1].Position, origin);
	}
	EXPECT_EQ(m_Renderer->GetDrawStats().LineCount, 6u);
}

// The replayed queue is drawn into the scene's target: a billboard, an on-top line across the
// bottom and a circle outline, under the validation gate.
TEST_F(DebugRendererGpuTest, TheReplayIsDrawnIntoTheTarget)
{
	m_Debug->DrawQuadBillboard({ 0.5f, 0.5f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 0.0f, 0.0f, 1.0f });
	const float row56 = 1.0f - 56.5f / 32.0f;
	m_Debug->DrawLine({ -1.0f, row56, 0.0f }, { 1.0f, row56, 0.0f }, { 0.0f, 1.0f, 0.0f, 1.0f }, true);
	m_Debug->DrawCircle({ -0.5f, -0.5f, 0.0f }, glm::vec3(0.0f), 0.3f, { 0.0f, 0.0f, 1.0f, 1.0f });
	Draw();
	EXPECT_TRUE(IsColour(Pixel(48, 16), 255, 0, 0)) << "billboard";
	EXPECT_TRUE(IsColour(Pixel(37, 16), Clear, Clear, Clear)) << "beside the billboard";
	EXPECT_TRUE(IsColour(Pixel(5, 56), 0, 255, 0)) << "line";
	EXPECT_TRUE(IsColour(Pixel(25, 48), 0, 0, 255)) << "circle outline";
	EXPECT_TRUE(IsColour(Pixel(16, 48), Clear, Clear, Clear)) << "circle middle";
}

} // namespace Vorna
