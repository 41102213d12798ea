#include "ImGui/ImGuiExFrameDriver.h"

#include "Support/ManagedFieldsHost.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/ImGui/ImGuiExFieldValue.h"
#include "Vorna/ImGui/ImGuiExMessageBox.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptStorage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

std::vector<std::byte> Ints(std::initializer_list<int32_t> values)
{
	std::vector<std::byte> bytes(values.size() * sizeof(int32_t));
	if (!bytes.empty())
		std::memcpy(bytes.data(), values.begin(), bytes.size());
	return bytes;
}

FieldStorage IntArray(std::initializer_list<int32_t> values)
{
	FieldStorage storage;
	storage.Name = "Targets";
	storage.Type = DataType::Int;
	storage.IsArray = true;
	storage.Value = Ints(values);
	return storage;
}

// An array editor in a grid; `LastItem` is the last element's "x" (or, without elements, the
// Length field's group).
struct ArrayPanel
{
	FieldStorage Storage;
	ImRect LastItem;
	int Results = 0;

	std::function<void()> Body()
	{
		return [this] { Draw(Storage); };
	}
	void Draw(FieldStorage& storage)
	{
		ImGuiEx::BeginPropertyGrid();
		Results += ImGuiEx::DrawFieldArray(nullptr, "Targets", storage, nullptr) ? 1 : 0;
		LastItem = ImGui::GetCurrentContext()->LastItemData.Rect;
		ImGuiEx::EndPropertyGrid();
	}
	// Where the Length field is: the same for every array of this name.
	ImVec2 LengthField(ImGuiExFrameDriver& driver)
	{
		FieldStorage empty = IntArray({});
		driver.Frame([&] { Draw(empty); });
		return ImVec2(LastItem.Min.x + 10.0f, LastItem.Min.y + 8.0f);
	}
	// The "x" of element `index` of `count` (equal rows below the Length row).
	ImVec2 RemoveButton(ImGuiExFrameDriver& driver, int index, int count)
	{
		FieldStorage shorter = Storage;
		shorter.Instance = {};
		shorter.Value.resize(shorter.Value.size() / uint64_t(count) * uint64_t(count - 1));
		driver.Frame([&] { Draw(shorter); });
		const float secondLast = LastItem.GetCenter().y;
		driver.Frame(Body());
		const float pitch = LastItem.GetCenter().y - secondLast;
		return ImVec2(LastItem.GetCenter().x, LastItem.GetCenter().y - pitch * float(count - 1 - index));
	}
};

void TypeLength(ImGuiExFrameDriver& driver, ArrayPanel& panel, const char* typed)
{
	const ImVec2 field = panel.LengthField(driver);
	driver.Click(field, panel.Body());
	driver.Type(typed);
	driver.Frame(panel.Body());
	driver.Tap(ImGuiKey_Enter, panel.Body());
}

} // namespace

TEST(FieldArrayTest, TheLengthRow)
{
	Log::Init();
	struct Case
	{
		std::initializer_list<int32_t> Start;
		const char* Typed;
		std::vector<std::byte> Expected;
		bool Refused;
	};
	const Case cases[] = {
		{ { 1, 2, 3 }, "-3", {}, false },
		{ { 1, 2 }, "5", Ints({ 1, 2, 0, 0, 0 }), false },
		{ { 1, 2, 3, 4, 5 }, "2", Ints({ 1, 2 }), false },
		{ { 1, 2 }, "70000", Ints({ 1, 2 }), true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Typed);
		ImGuiExFrameDriver driver;
		ArrayPanel panel { IntArray(c.Start) };
		TypeLength(driver, panel, c.Typed);
		EXPECT_EQ(panel.Storage.Value, c.Expected);
		EXPECT_EQ(panel.Results, c.Refused ? 0 : 1);
		const ImGuiEx::MessageBoxData* box = ImGuiEx::FindMessageBox("Array too long");
		EXPECT_EQ(box && box->ShouldOpen, c.Refused);
		if (box && c.Refused)
			driver.Frame(panel.Body(), [] { ImGuiEx::RenderMessageBoxes(); });
	}
	Log::Shutdown();
}

TEST(FieldArrayTest, RemovingAnElementShiftsTheRestAndIsUndoable)
{
	ImGuiExFrameDriver driver;
	ArrayPanel panel { IntArray({ 10, 20, 30 }) };
	const ImVec2 remove = panel.RemoveButton(driver, 1, 3);
	driver.Click(remove, panel.Body());
	EXPECT_EQ(panel.Storage.Value, Ints({ 10, 30 }));
	EXPECT_EQ(panel.Results, 1);
	EditorStack::Get().Pop();
	EXPECT_EQ(panel.Storage.Value, Ints({ 10, 20, 30 }));
}

// Bound rows show and edit the live array: the Length row cannot resize it, and "x" shortens the
// live array and the buffer together.
TEST(FieldArrayTest, BoundArraysFollowTheLiveArray)
{
	auto host = std::make_unique<TestSupport::ManagedFieldsHost>();
	TestSupport::ManagedFieldsHost& live = *host;
	ScriptEngine::GetMutable().SetHost(std::move(host));
	ImGuiExFrameDriver driver;
	ArrayPanel panel { IntArray({ 1, 2, 3, 4 }) };
	live.Live["Targets"] = Ints({ 7, 8, 9 });
	panel.Storage.Instance = TestSupport::ManagedFieldsHost::Object();

	TypeLength(driver, panel, "6");
	EXPECT_EQ(live.Live["Targets"], Ints({ 7, 8, 9 })) << "a bound array keeps its length";

	const ImVec2 remove = panel.RemoveButton(driver, 0, 3);
	driver.Click(remove, panel.Body());
	EXPECT_EQ(live.Live["Targets"], Ints({ 8, 9 }));
	EXPECT_EQ(panel.Storage.Value, Ints({ 2, 3, 4 }));
	ScriptEngine::GetMutable().SetHost(nullptr);
}

} // namespace Vorna
