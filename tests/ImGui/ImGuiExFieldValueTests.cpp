#include "ImGui/ImGuiExFrameDriver.h"

#include "Support/MetadataScriptHost.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/ImGui/ImGuiExFieldValue.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptMetadata.h"
#include "Vorna/Script/ScriptStorage.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

FieldStorage MakeStorage(const FieldMetadata& metadata)
{
	EntityScriptStorage holder;
	ScriptStorage::InitializeFieldStorage(holder, 1, metadata);
	return holder.Fields.at(1);
}

// One field's row in a grid, its widget's rectangle kept.
struct FieldRow
{
	Ref<Scene> SceneRef;
	FieldStorage Storage;
	FieldMetadata Metadata;
	ImRect Widget;
	int Changes = 0;

	explicit FieldRow(FieldMetadata metadata) : Storage(MakeStorage(metadata)), Metadata(std::move(metadata)) {}

	std::function<void()> Body()
	{
		return [this] {
			ImGuiEx::BeginPropertyGrid();
			Changes += ImGuiEx::DrawFieldValue(SceneRef, Metadata.Name.c_str(), Storage, &Metadata) ? 1 : 0;
			Widget = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
			ImGuiEx::EndPropertyGrid();
		};
	}
};

FieldMetadata Field(const char* name, DataType type)
{
	return TestSupport::MakeFieldMetadata(name, type, 0);
}

void Drag(ImGuiExFrameDriver& driver, const std::function<void()>& body, ImVec2 from, float step, int frames)
{
	// Half a second first, so that a press right after an earlier click is no double click.
	driver.Frames(30, body);
	driver.MoveMouse(from);
	driver.Frame(body);
	driver.Press();
	driver.Frame(body);
	for (int i = 1; i <= frames; ++i)
	{
		driver.MoveMouse(ImVec2(from.x + step * float(i), from.y));
		driver.Frame(body);
	}
	driver.Release();
	driver.Frame(body);
}

} // namespace

// A slider range puts the field's limits under the mouse; an integer field whose range is open on
// one side (stored as FLT_MAX) is bounded by its own type.
TEST(FieldValueTest, RangesAndSliders)
{
	ImGuiExFrameDriver driver;
	FieldMetadata slider = Field("Speed", DataType::Float);
	slider.ClampRange = std::pair(0.0f, 10.0f);
	slider.IsSlider = true;
	FieldRow speed(slider);
	driver.Frame(speed.Body());
	driver.Click(ImVec2(speed.Widget.Max.x - 1.0f, speed.Widget.GetCenter().y), speed.Body());
	EXPECT_FLOAT_EQ(speed.Storage.GetValue<float>(), 10.0f);

	FieldMetadata open = Field("Level", DataType::Byte);
	open.ClampRange = std::pair(0.0f, FLT_MAX);
	FieldRow level(open);
	driver.Frame(level.Body());
	Drag(driver, level.Body(), level.Widget.GetCenter(), 100.0f, 4);
	EXPECT_EQ(level.Storage.GetValue<uint8_t>(), 255) << "clamped to the byte's range, not wrapped";

	FieldRow plain(Field("Free", DataType::Float));
	driver.Frame(plain.Body());
	Drag(driver, plain.Body(), plain.Widget.GetCenter(), -50.0f, 2);
	EXPECT_LT(plain.Storage.GetValue<float>(), 0.0f) << "no range: the drag is unbounded";
}

TEST(FieldValueTest, ChoicePreviews)
{
	FieldMetadata dropdown = Field("Mode", DataType::Int);
	dropdown.DropdownLabels = { "A", "B", "C" };
	FieldMetadata bitmask = Field("Layers", DataType::Int);
	bitmask.BitmaskLabels = { "X", "Y", "Z" };
	struct Case
	{
		const FieldMetadata* Metadata;
		int32_t Value;
		const char* Expected;
	};
	const Case cases[] = {
		{ &dropdown, 7, "C" }, { &dropdown, -2, "A" }, { &dropdown, 1, "B" },
		{ &bitmask, 5, "X, Z" }, { &bitmask, 0, "(none)" }, { &bitmask, 8, "(none)" }, { &bitmask, 7, "X, Y, Z" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ImGuiEx::ChoicePreview(c.Value, *c.Metadata), c.Expected) << c.Value;
}

TEST(FieldValueTest, PickingADropdownEntryOrABitStoresItAtOnce)
{
	EditorStack& stack = EditorStack::Get();
	ImGuiExFrameDriver driver;
	FieldMetadata dropdown = Field("Mode", DataType::Int);
	dropdown.DropdownLabels = { "A", "B", "C" };
	FieldRow mode(dropdown);
	mode.Storage.SetValue(int32_t(7));
	driver.Frame(mode.Body());
	const uint64_t before = stack.GetOperationCount();
	driver.Click(mode.Widget.GetCenter(), mode.Body());
	const float firstEntry = mode.Widget.Max.y + ImGui::GetStyle().WindowPadding.y + ImGui::GetFontSize() * 0.5f + 1.0f;
	driver.Click(ImVec2(mode.Widget.Min.x + 20.0f, firstEntry), mode.Body());
	EXPECT_EQ(mode.Storage.GetValue<int32_t>(), 0);
	EXPECT_EQ(stack.GetOperationCount(), before + 1);
	stack.Pop();
	EXPECT_EQ(mode.Storage.GetValue<int32_t>(), 7) << "undo restores the stored 7, not the shown index";

	FieldMetadata bitmask = Field("Layers", DataType::Int);
	bitmask.BitmaskLabels = { "X", "Y", "Z" };
	FieldRow layers(bitmask);
	layers.Storage.SetValue(int32_t(5));
	driver.Frame(layers.Body());
	driver.Click(layers.Widget.GetCenter(), layers.Body());
	const float rowHeight = ImGui::GetFrameHeightWithSpacing();
	driver.Click(ImVec2(layers.Widget.Min.x + 20.0f, firstEntry + rowHeight), layers.Body());
	EXPECT_EQ(layers.Storage.GetValue<int32_t>(), 7) << "Y toggled while the combo stays open";
}

TEST(FieldValueTest, EveryChangedFrameIsOneUndoStep)
{
	EditorStack& stack = EditorStack::Get();
	ImGuiExFrameDriver driver;
	FieldRow speed(Field("Speed", DataType::Float));
	speed.Storage.SetValue(1.0f);
	driver.Frames(2, speed.Body());
	EXPECT_EQ(speed.Changes, 0);
	const uint64_t before = stack.GetOperationCount();
	Drag(driver, speed.Body(), speed.Widget.GetCenter(), 10.0f, 5);
	EXPECT_EQ(speed.Changes, 5);
	EXPECT_EQ(stack.GetOperationCount(), before + 5);
	for (int i = 0; i < 5; ++i)
		stack.Pop();
	EXPECT_FLOAT_EQ(speed.Storage.GetValue<float>(), 1.0f);

	FieldRow unknown(Field("Odd", DataType(22)));
	ImVec2 cursorBefore, cursorAfter;
	driver.Frame([&] {
		ImGuiEx::BeginPropertyGrid();
		cursorBefore = ImGui::GetCursorPos();
		EXPECT_FALSE(ImGuiEx::DrawFieldValue(nullptr, "Odd", unknown.Storage, nullptr));
		cursorAfter = ImGui::GetCursorPos();
		ImGuiEx::EndPropertyGrid();
	});
	EXPECT_EQ(cursorBefore.y, cursorAfter.y) << "nothing drawn";
}

TEST(FieldValueTest, MultilineTextGrowsPastItsFirstBuffer)
{
	ImGuiExFrameDriver driver;
	FieldMetadata notes = Field("Notes", DataType::String);
	notes.MultilineRows = 3;
	FieldRow row(notes);
	const std::string start(300, 'a');
	row.Storage.SetValue(start);
	driver.Frame(row.Body());
	driver.Click(row.Widget.GetCenter(), row.Body());
	driver.Key(ImGuiMod_Ctrl, true);
	driver.Tap(ImGuiKey_End, row.Body());
	driver.Key(ImGuiMod_Ctrl, false);
	driver.Type("bcd");
	driver.Frames(2, row.Body());
	EXPECT_EQ(row.Storage.GetValue<std::string>(), start + "bcd");
	EXPECT_EQ(row.Storage.GetLength(), 304u);
}

// Drops on an entity row: the first 8-byte id of the payload is taken; a shorter payload and any
// drop while the scene plays change nothing.
TEST(FieldValueTest, EntityDrops)
{
	Log::Init();
	struct Case
	{
		std::vector<uint64_t> Ids;
		size_t PayloadBytes;
		bool Playing;
		uint64_t Expected;
	};
	const Case cases[] = {
		{ { 42 }, 4, false, 0 },
		{ { 11, 22, 33 }, 24, false, 11 },
		{ { 11 }, 8, true, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.PayloadBytes);
		ImGuiExFrameDriver driver;
		FieldRow target(Field("Target", DataType::Entity));
		target.SceneRef = Ref<Scene>::Create("Level");
		if (c.Playing)
			target.SceneRef->OnRuntimeStart();
		ImVec2 source;
		const auto body = [&] {
			ImGui::Button("source");
			source = Testing::LastItemCentre();
			if (ImGui::BeginDragDropSource())
			{
				ImGui::SetDragDropPayload("scene_entity_hierarchy", c.Ids.data(), c.PayloadBytes);
				ImGui::TextUnformatted("entities");
				ImGui::EndDragDropSource();
			}
			target.Body()();
		};
		driver.Frame(body);
		driver.MoveMouse(source);
		driver.Frame(body);
		driver.Press();
		driver.Frame(body);
		driver.MoveMouse(ImVec2(source.x + 20.0f, source.y + 10.0f));
		driver.Frame(body);
		driver.MoveMouse(target.Widget.GetCenter());
		driver.Frames(2, body);
		driver.Release();
		driver.Frames(2, body);
		EXPECT_EQ(uint64_t(target.Storage.GetBufferValue<UUID>()), c.Expected);
		EXPECT_EQ(target.Changes, c.Expected != 0 ? 1 : 0);
		if (c.Playing)
			target.SceneRef->OnRuntimeStop();
	}
	Log::Shutdown();
}

} // namespace Vorna
