#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/RawPropertyState.h"

#include "Editor/RecordingOperation.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using TestSupport::RecordingOperation;

std::string Join(const std::vector<std::string>& items)
{
	return fmt::format("{}", fmt::join(items, " "));
}

} // namespace

// Each script is run on a fresh stack: a word pushes an operation of that name, "<" undoes, ">"
// redoes; the stack is destroyed at the end. The journal lists applications and destructions.
TEST(EditorStackTest, PushUndoAndRedoMoveTheCursorAndDiscardTheRedoTailNewestFirst)
{
	struct Case
	{
		const char* Script;
		const char* Journal;     // while the script runs
		uint64_t Cursor;
		uint64_t Count;
		const char* Destruction; // when the stack goes
	};
	const Case cases[] = {
		{ "A B C < < D >", "C B ~C ~B", 2, 2, "~D ~A" },
		{ "<", "", 0, 0, "" },
		{ "A B >", "", 2, 2, "~B ~A" },
		{ "A < < > >", "A A", 1, 1, "~A" },
		{ "A B < < > D", "B A A ~B", 2, 2, "~D ~A" },
	};
	for (const Case& c : cases)
	{
		std::vector<std::string> journal;
		std::string destruction;
		{
			EditorStack stack;
			std::istringstream words(c.Script);
			for (std::string word; words >> word;)
			{
				if (word == "<")
					stack.Pop();
				else if (word == ">")
					stack.Advance();
				else
					stack.Emplace<RecordingOperation>(word, journal);
			}
			EXPECT_EQ(Join(journal), c.Journal) << c.Script;
			EXPECT_EQ(stack.GetCursor(), c.Cursor) << c.Script;
			EXPECT_EQ(stack.GetOperationCount(), c.Count) << c.Script;
			journal.clear();
		}
		EXPECT_EQ(Join(journal), c.Destruction) << c.Script;
	}
}

// A property row dragged over many frames, as the ImGui layer and the row drive the stack.
class PropertyDragTest : public ::testing::Test
{
protected:
	// One frame in which the row is active (or, with `active` 0, released) and its value moves by `step`.
	void Frame(uint32_t active, float step)
	{
		m_Stack.OnImGuiFrameBegin(active);
		if (step != 0.0f)
		{
			const float before = m_Value;
			m_Value += step;
			m_Stack.PushPropertyChange(active, m_PreviousActive, m_Value, before);
		}
		m_PreviousActive = active;
	}

	static constexpr uint32_t Row = 0x1234;
	EditorStack m_Stack;
	float m_Value = 1.0f;
	uint32_t m_PreviousActive = 0;
};

TEST_F(PropertyDragTest, OneDragGivesOneEntryHoldingTheValueFromBeforeIt)
{
	for (int frame = 0; frame < 100; ++frame)
		Frame(Row, 1.0f);
	// The release frame: ImGui reports the last change after the item let go.
	m_Stack.OnImGuiFrameBegin(Row);
	const float before = m_Value;
	m_Value += 1.0f;
	EXPECT_FALSE(m_Stack.PushPropertyChange(0, Row, m_Value, before)) << "the previous frame's item is the one already recorded";
	m_PreviousActive = 0;

	ASSERT_EQ(m_Stack.GetOperationCount(), 1u);
	m_Stack.Pop();
	EXPECT_EQ(m_Value, 1.0f);
	m_Stack.Advance();
	EXPECT_EQ(m_Value, 102.0f);
}

TEST_F(PropertyDragTest, ReleasingAndDraggingAgainGivesASecondEntry)
{
	for (int frame = 0; frame < 10; ++frame)
		Frame(Row, 1.0f);
	Frame(0, 0.0f);
	for (int frame = 0; frame < 5; ++frame)
		Frame(Row, 2.0f);

	ASSERT_EQ(m_Stack.GetOperationCount(), 2u);
	m_Stack.Pop();
	EXPECT_EQ(m_Value, 11.0f);
	m_Stack.Pop();
	EXPECT_EQ(m_Value, 1.0f);
}

TEST(EditorStackTest, AChangeWithNoItemAtAllRecordsNothing)
{
	EditorStack stack;
	stack.OnImGuiFrameBegin(0);
	float value = 2.0f;
	EXPECT_FALSE(stack.PushPropertyChange(0, 0, value, 1.0f));
	EXPECT_EQ(stack.GetOperationCount(), 0u);
}

TEST(EditorStackTest, AnInteractionWithoutItemRecordsOncePerDrag)
{
	std::vector<std::string> journal; // outlives the stack, whose operations write to it
	EditorStack stack;
	const UUID gizmo;
	auto drag = [&](int frames) {
		for (int frame = 0; frame < frames; ++frame)
		{
			if (stack.ClaimInteraction(gizmo))
				stack.Emplace<RecordingOperation>("move", journal);
		}
		stack.EndInteraction();
	};
	drag(100);
	EXPECT_EQ(stack.GetOperationCount(), 1u);
	drag(3);
	EXPECT_EQ(stack.GetOperationCount(), 2u);
}

TEST(EditorStackTest, PropertyStatesExchangeTheirValueWithTheTarget)
{
	EditorStack stack;
	std::string name = "after";
	stack.Emplace<CopyPropertyState<std::string>>(&name, std::string("a name long enough to live on the heap"));
	std::array<int32_t, 3> numbers = { 4, 5, 6 };
	std::array<int32_t, 3> numbersBefore = { 1, 2, 3 };
	stack.Emplace<RawPropertyState>(numbers.data(), numbersBefore.data(), sizeof(numbers));
	int32_t untouched = 7;
	int32_t other = 8;
	stack.Emplace<RawPropertyState>(&untouched, &other, 0);

	stack.Pop();
	EXPECT_EQ(untouched, 7);
	stack.Pop();
	EXPECT_EQ(numbers, (std::array<int32_t, 3>{ 1, 2, 3 }));
	stack.Pop();
	EXPECT_EQ(name, "a name long enough to live on the heap");
	stack.Advance();
	stack.Advance();
	EXPECT_EQ(name, "after");
	EXPECT_EQ(numbers, (std::array<int32_t, 3>{ 4, 5, 6 }));
}

} // namespace Vorna
