#include "ImGui/ImGuiContextFixture.h"

#include "Vorna/ImGui/ImGuiGeometry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Vorna {
namespace {

TEST(ImGuiGeometry, BuffersGrowWithHeadroomAndNeverShrink)
{
	struct Case
	{
		size_t Current, Required, Expected;
	};
	const Case cases[] = {
		{ 0, 0, 0 },
		{ 0, 20, 100020 },
		{ 100020, 100020, 100020 },
		{ 100020, 100040, 200040 },
		{ 200040, 20, 200040 },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ImGuiGeometry::GrowOnlySize(c.Current, c.Required, ImGuiGeometry::VertexHeadroom), c.Expected)
			<< c.Current << " holding " << c.Required;
}

struct GeometryFixture : Testing::ImGuiContextFixture
{
	// Two windows, so two draw lists with geometry.
	const ImDrawData& DrawTwoWindows()
	{
		// A new window sizes itself hidden in its first frame; the second one draws it.
		for (int frame = 0; frame < 2; ++frame)
		{
			ImGui::NewFrame();
			for (const char* name : { "First", "Second" })
			{
				ImGui::Begin(name);
				ImGui::TextUnformatted(name);
				ImGui::End();
			}
			ImGui::Render();
		}
		return *ImGui::GetDrawData();
	}
};

TEST_F(GeometryFixture, ListsAreCopiedBackToBackIntoTheWholeBuffer)
{
	const ImDrawData& drawData = DrawTwoWindows();
	ASSERT_GE(drawData.CmdListsCount, 2);
	const size_t vertexBytes = size_t(drawData.TotalVtxCount) * sizeof(ImDrawVert);
	const size_t indexBytes = size_t(drawData.TotalIdxCount) * sizeof(ImDrawIdx);

	ImGuiGeometry geometry;
	ASSERT_TRUE(geometry.Fill(drawData, vertexBytes + 40, indexBytes + 4));
	ASSERT_EQ(geometry.GetVertexBytes().size(), vertexBytes + 40);
	ASSERT_EQ(geometry.GetIndices().size(), size_t(drawData.TotalIdxCount) + 2);

	size_t vertexOffset = 0;
	size_t indexOffset = 0;
	for (const ImDrawList* list : drawData.CmdLists)
	{
		EXPECT_EQ(std::memcmp(geometry.GetVertexBytes().data() + vertexOffset, list->VtxBuffer.Data, list->VtxBuffer.size_in_bytes()), 0);
		EXPECT_EQ(std::memcmp(geometry.GetIndices().data() + indexOffset, list->IdxBuffer.Data, list->IdxBuffer.size_in_bytes()), 0);
		vertexOffset += list->VtxBuffer.size_in_bytes();
		indexOffset += size_t(list->IdxBuffer.Size);
	}

	// Buffers one vertex or one index short are refused, not overrun.
	EXPECT_FALSE(geometry.Fill(drawData, vertexBytes - sizeof(ImDrawVert), indexBytes));
	EXPECT_FALSE(geometry.Fill(drawData, vertexBytes, indexBytes - sizeof(ImDrawIdx)));
}

} // namespace
} // namespace Vorna
