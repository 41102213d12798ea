#include "Vorna/Renderer/DebugRenderer.h"
#include "Vorna/Renderer/Renderer2D.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

namespace Vorna {

namespace {

struct DebugRendererTest : ::testing::Test
{
	Ref<DebugRenderer> Debug = Ref<DebugRenderer>::Create();
	Ref<Renderer2D> Renderer = Ref<Renderer2D>::Create();

	const Renderer2DBatch& Draw()
	{
		Renderer->BeginScene();
		Debug->Replay(Renderer);
		return Renderer->GetEndedBatches().back();
	}
};

TEST_F(DebugRendererTest, RequestsAppearInTheNextDrawOnceEachInOrder)
{
	glm::vec3 end(1.0f, 2.0f, 3.0f);
	Debug->DrawLine({ 0.0f, 0.0f, 0.0f }, end, { 1.0f, 0.0f, 0.0f, 1.0f });
	end.x = 9.0f; // requests hold copies of their arguments
	Debug->DrawLine({ 4.0f, 0.0f, 0.0f }, end, { 0.0f, 1.0f, 0.0f, 1.0f }, true);
	Debug->DrawCircle({ 1.0f, 1.0f, 1.0f }, { 0.0f, 0.5f, 0.0f }, 2.0f, { 0.0f, 0.0f, 1.0f, 1.0f });
	Debug->DrawQuadBillboard({ 0.0f, 3.0f, 0.0f }, { 0.5f, 0.25f }, { 1.0f, 1.0f, 0.0f, 1.0f });
	EXPECT_TRUE(Renderer->GetCurrentBatch().Lines.empty()) << "nothing is drawn before the replay";

	const Renderer2DBatch first = Draw();
	ASSERT_EQ(first.Lines.size(), 2u);
	EXPECT_EQ(first.Lines[0].End, glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_FALSE(first.Lines[0].OnTop);
	EXPECT_EQ(first.Lines[1].Start, glm::vec3(4.0f, 0.0f, 0.0f));
	EXPECT_EQ(first.Lines[1].End, glm::vec3(9.0f, 2.0f, 3.0f));
	EXPECT_TRUE(first.Lines[1].OnTop);
	ASSERT_EQ(first.Circles.size(), 1u);
	EXPECT_EQ(first.Circles[0].Radius, 2.0f);
	EXPECT_EQ(first.Circles[0].Rotation, glm::vec3(0.0f, 0.5f, 0.0f));
	ASSERT_EQ(first.Billboards.size(), 1u);
	EXPECT_EQ(first.Billboards[0].Size, glm::vec2(0.5f, 0.25f));
	EXPECT_TRUE(Debug->GetQueue().empty());

	const Renderer2DBatch& second = Draw();
	EXPECT_TRUE(second.Lines.empty());
	EXPECT_TRUE(second.Circles.empty());
	EXPECT_TRUE(second.Billboards.empty());
}

TEST_F(DebugRendererTest, ALineWidthHoldsForItsBatchOnly)
{
	Renderer->SetLineWidth(1.5f);
	Debug->DrawLine({}, { 1.0f, 0.0f, 0.0f });
	Debug->SetLineWidth(3.0f);
	Renderer->BeginScene();
	bool sawWidth = false;
	Debug->Replay(Renderer, [&](Renderer2D& renderer) { sawWidth = renderer.GetLineWidth() == 3.0f; });
	EXPECT_TRUE(sawWidth) << "the width holds for the rest of the batch";
	EXPECT_EQ(Renderer->GetEndedBatches().back().LineWidth, 3.0f) << "the batch's lines are drawn with it";
	EXPECT_EQ(Renderer->GetLineWidth(), 1.5f) << "and the earlier width is back after the batch";
	EXPECT_EQ(Draw().LineWidth, 1.5f);
}

TEST_F(DebugRendererTest, QueuedRequestsAreDestroyedWithoutRunning)
{
	auto tracker = std::make_shared<int>(0);
	for (int index = 0; index < 2; ++index)
		Debug->GetQueue().emplace_back([tracker](Ref<Renderer2D>) { ++*tracker; });
	EXPECT_EQ(tracker.use_count(), 3);
	Debug->ClearQueue();
	EXPECT_EQ(tracker.use_count(), 1);

	Debug->GetQueue().emplace_back([tracker](Ref<Renderer2D>) { ++*tracker; });
	Debug = nullptr;
	EXPECT_EQ(tracker.use_count(), 1);
	EXPECT_EQ(*tracker, 0);
}

TEST_F(DebugRendererTest, TransformsDrawTheirAxesFromTheOrigin)
{
	const glm::mat4 transform = glm::translate(glm::mat4(1.0f), { 1.0f, 2.0f, 3.0f });
	Debug->DrawTransform(transform, 2.0f);
	Debug->DrawTransform(transform, 0.0f);
	const Renderer2DBatch batch = Draw();
	ASSERT_EQ(batch.Lines.size(), 6u);
	const glm::vec3 origin(1.0f, 2.0f, 3.0f);
	const glm::vec4 colours[] = { { 1.0f, 0.0f, 0.0f, 1.0f }, { 0.0f, 1.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 1.0f, 1.0f } };
	for (int axis = 0; axis < 3; ++axis)
	{
		glm::vec3 tip = origin;
		tip[axis] += 2.0f;
		EXPECT_EQ(batch.Lines[axis].Start, origin);
		EXPECT_EQ(batch.Lines[axis].End, tip);
		EXPECT_EQ(batch.Lines[axis].Color, colours[axis]);
		EXPECT_EQ(batch.Lines[3 + axis].Start, origin) << "axis length 0: a zero-length line at the origin";
		EXPECT_EQ(batch.Lines[3 + axis].End, origin);
	}
}

} // namespace

} // namespace Vorna
