#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/UndoTarget.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/Scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

struct DriveComponent
{
	float Speed = 0.0f; // metres per second
};

// A grid with a float drag, a checkbox and a text row, each recording undo unless told not to.
class PropertyUndoTest : public ::testing::Test
{
public:
	float Speed = 1.0f;
	bool Enabled = false;
	std::string Name = "arm";
	bool RecordUndo = true;
	ImVec2 SpeedField, EnabledBox, NameField;

	EditorStack& Stack = EditorStack::Get();
	ImGuiExFrameDriver Driver;

	void Panel()
	{
		ImGuiEx::BeginPropertyGrid();
		ImGuiEx::Property("Speed", Speed, 0.05f, 0.0f, 0.0f, nullptr, RecordUndo);
		SpeedField = Testing::LastItemCentre();
		ImGuiEx::Property("Enabled", Enabled, nullptr, RecordUndo);
		EnabledBox = Testing::LastItemCentre();
		ImGuiEx::Property("Name", Name, nullptr, RecordUndo);
		NameField = Testing::LastItemCentre();
		ImGuiEx::EndPropertyGrid();
	}
	std::function<void()> Body()
	{
		return [this] { Panel(); };
	}

	// Press on the speed field, move right over `frames` frames, release.
	void Drag(int frames)
	{
		Driver.MoveMouse(SpeedField);
		Driver.Frame(Body());
		Driver.Press();
		Driver.Frame(Body());
		for (int frame = 1; frame <= frames; ++frame)
		{
			Driver.MoveMouse(ImVec2(SpeedField.x + 2.0f * static_cast<float>(frame), SpeedField.y));
			Driver.Frame(Body());
		}
		Driver.Release();
		// Long enough that the next press is not a double-click, which would start typing.
		Driver.Frames(30, Body());
	}
};

} // namespace

TEST_F(PropertyUndoTest, OneRecordPerItemActivation)
{
	struct Case
	{
		const char* Name;
		std::function<void(PropertyUndoTest&)> Act;
		uint64_t Records;
	};
	const Case cases[] = {
		{ "a 30-frame drag", [](PropertyUndoTest& t) { t.Drag(30); }, 1 },
		{ "release and drag again", [](PropertyUndoTest& t) { t.Drag(10); t.Drag(10); }, 2 },
		{ "three checkbox clicks", [](PropertyUndoTest& t) { for (int i = 0; i < 3; ++i) t.Driver.Click(t.EnabledBox, t.Body()); }, 3 },
		{ "typing three characters",
			[](PropertyUndoTest& t) {
				t.Driver.Click(t.NameField, t.Body());
				for (const char* character : { "x", "y", "z" })
				{
					t.Driver.Type(character);
					t.Driver.Frame(t.Body());
				}
				t.Driver.Tap(ImGuiKey_Enter, t.Body());
			},
			1 },
		{ "a change with no active id anywhere",
			[](PropertyUndoTest& t) {
				t.Driver.Frames(2, [&t] {
					const float before = t.Speed;
					t.Speed = 5.0f;
					ImGuiEx::RecordActivationEdit(t.Speed, before);
				});
			},
			0 },
		{ "a row without the undo flag",
			[](PropertyUndoTest& t) {
				t.RecordUndo = false;
				t.Drag(30);
				t.Driver.Click(t.EnabledBox, t.Body());
			},
			0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Speed = 1.0f;
		Enabled = false;
		Name = "arm";
		RecordUndo = true;
		Driver.Frames(2, Body());
		const uint64_t before = Stack.GetOperationCount();
		const uint32_t recordedItem = Stack.GetRecordedItemID();
		c.Act(*this);
		EXPECT_EQ(Stack.GetOperationCount() - before, c.Records);
		if (c.Records == 0)
		{
			EXPECT_EQ(Stack.GetRecordedItemID(), recordedItem) << "the activation marker is left alone";
		}
	}
}

TEST_F(PropertyUndoTest, UndoRestoresTheValueFromBeforeTheActivationAndRedoTheEdit)
{
	Driver.Frames(2, Body());
	Drag(30);
	const float dragged = Speed;
	ASSERT_GT(dragged, 1.0f);
	Driver.Click(NameField, Body());
	Driver.Type("xyz");
	Driver.Frame(Body());
	Driver.Tap(ImGuiKey_Enter, Body());
	ASSERT_EQ(Name, "armxyz");

	Stack.Pop();
	EXPECT_EQ(Name, "arm") << "the text from before the first character";
	Stack.Pop();
	EXPECT_EQ(Speed, 1.0f);
	Stack.Advance();
	EXPECT_EQ(Speed, dragged);
}

// Rows drawn for a component inside an undo-target scope find the component again by entity and
// type, after the registry has moved it; rows of an owner stop acting once the owner is dropped.
TEST(UndoTargetScopeTest, RecordsFollowTheirComponentAndDropWithTheirOwner)
{
	Log::Init();
	{
		Ref<Scene> scene = Ref<Scene>::Create("Undo targets");
		Entity first = scene->CreateEntity("First");
		Entity edited = scene->CreateEntity("Edited");
		first.AddComponent<DriveComponent>(7.0f);
		edited.AddComponent<DriveComponent>(1.0f);

		EditorStack& stack = EditorStack::Get();
		{
			DriveComponent& drive = edited.GetComponent<DriveComponent>();
			UndoTargetScope scope(edited, drive);
			const float before = drive.Speed;
			drive.Speed = 2.5f;
			stack.Emplace<CopyPropertyState<float>>(&drive.Speed, before);
		}
		const void* address = &edited.GetComponent<DriveComponent>();
		first.RemoveComponent<DriveComponent>();
		ASSERT_NE(address, &edited.GetComponent<DriveComponent>()) << "the registry moved the edited component";
		stack.Pop();
		EXPECT_EQ(edited.GetComponent<DriveComponent>().Speed, 1.0f);
		stack.Advance();
		EXPECT_EQ(edited.GetComponent<DriveComponent>().Speed, 2.5f);

		// A record of a removed component is dropped; the undo acts on the step below it.
		float setting = 3.0f;
		UndoOwner owner = MakeUndoOwner();
		{
			UndoTargetScope scope(owner);
			stack.Emplace<CopyPropertyState<float>>(&setting, 4.0f);
		}
		owner.reset();
		const uint64_t count = stack.GetOperationCount();
		stack.Pop();
		EXPECT_EQ(stack.GetOperationCount(), count - 1) << "the owner's record is gone";
		EXPECT_EQ(setting, 3.0f) << "nothing written through a dropped owner";
		EXPECT_EQ(edited.GetComponent<DriveComponent>().Speed, 1.0f) << "the step below was undone";

		edited.RemoveComponent<DriveComponent>();
		const uint64_t beforeRedo = stack.GetOperationCount();
		stack.Advance();
		EXPECT_EQ(stack.GetOperationCount(), beforeRedo - 1) << "the component's record is dropped at redo";
	}
	Log::Shutdown();
}

} // namespace Vorna
