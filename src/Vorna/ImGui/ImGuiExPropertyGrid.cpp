#include "Vorna/ImGui/ImGuiExPropertyGrid.h"

#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExStringInput.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"
#include "Vorna/ImGui/ImGuiExUndo.h"
#include "Vorna/Utilities/StringUtils.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>

namespace Vorna::ImGuiEx {

namespace {

constexpr ImU32 RowSeparatorColour = 0xff1a1a1a;

void DrawRowSeparator()
{
	const ImVec2 cursor = ImGui::GetCursorScreenPos();
	const float width = ImGui::GetContentRegionAvail().x;
	ImGui::GetWindowDrawList()->AddLine(ImVec2(cursor.x, cursor.y - 1.0f), ImVec2(cursor.x + width, cursor.y - 1.0f), RowSeparatorColour, 1.0f);
}

void Outline()
{
	DrawItemActivityOutline(OutlineFlags_All, AccentColour, ImGui::GetStyle().FrameRounding);
}

std::string WidgetID(const char* label)
{
	return fmt::format("##{}", label);
}

template<typename T>
constexpr ImGuiDataType DataTypeOf()
{
	if constexpr (std::is_same_v<T, float>)
		return ImGuiDataType_Float;
	else if constexpr (std::is_same_v<T, double>)
		return ImGuiDataType_Double;
	else if constexpr (std::is_signed_v<T>)
		return sizeof(T) == 1 ? ImGuiDataType_S8 : sizeof(T) == 2 ? ImGuiDataType_S16 : sizeof(T) == 4 ? ImGuiDataType_S32 : ImGuiDataType_S64;
	else
		return sizeof(T) == 1 ? ImGuiDataType_U8 : sizeof(T) == 2 ? ImGuiDataType_U16 : sizeof(T) == 4 ? ImGuiDataType_U32 : ImGuiDataType_U64;
}

// A drag row of one scalar: ImGui's bounds rule applies (bounded only when min < max).
template<typename T>
bool ScalarDragRow(const char* label, T& value, float speed, T min, T max, const char* format, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const T before = value;
	const bool bounded = min < max;
	const bool changed = DragScalar(WidgetID(label).c_str(), DataTypeOf<T>(), &value, speed, bounded ? &min : nullptr, bounded ? &max : nullptr, format);
	if (changed && recordUndo)
		RecordActivationEdit(value, before);
	EndPropertyRow();
	return changed;
}

// Reads a read-only text field; the buffer size handed to ImGui counts the terminator.
bool ReadOnlyTextRow(const char* label, const char* text, size_t length, const char* helpText)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	ImGui::BeginDisabled(true);
	ImGui::InputText(WidgetID(label).c_str(), const_cast<char*>(text), length + 1, ImGuiInputTextFlags_ReadOnly);
	Outline();
	if (GImGui->DisabledStackSize > 0)
		ImGui::EndDisabled();
	EndPropertyRow();
	return false;
}

} // namespace

void BeginPropertyGrid(int columns, const char* id, float firstColumnFraction)
{
	PushID();
	ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, 8.0f));
	ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.0f, 4.0f));
	const float width = ImGui::GetContentRegionAvail().x;
	ImGui::Columns(columns, id, true);
	if (columns != 2 || firstColumnFraction == 0.5f)
		return;
	ImGuiStorage* storage = ImGui::GetStateStorage();
	const ImGuiID initialised = ImGui::GetID("##PE_PropGridColInit");
	if (storage->GetInt(initialised, 0) == 0)
	{
		ImGui::SetColumnWidth(0, firstColumnFraction * width);
		storage->SetInt(initialised, 1);
	}
}

void EndPropertyGrid()
{
	ImGui::Columns(1);
	DrawRowSeparator();
	ImGui::PopStyleVar(2);
	ShiftCursorY(18.0f);
	ImGui::Dummy(ImVec2(0.0f, 0.0f));
	PopID();
}

void DrawPropertyLabel(const char* label, const char* helpText)
{
	ShiftCursor(10.0f, 9.0f);
	ImGui::TextUnformatted(label);
	if (helpText && *helpText)
	{
		ImGui::SameLine();
		HelpMarker(helpText);
	}
}

void BeginPropertyValue()
{
	ImGui::NextColumn();
	ShiftCursorY(4.0f);
	ImGui::PushItemWidth(-1.0f);
}

void EndPropertyRow()
{
	ImGui::PopItemWidth();
	ImGui::NextColumn();
	DrawRowSeparator();
}

bool PropertyGridHeader(const std::string& name, bool defaultOpen)
{
	ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_Framed | ImGuiTreeNodeFlags_AllowOverlap | ImGuiTreeNodeFlags_FramePadding | ImGuiTreeNodeFlags_SpanAvailWidth;
	if (defaultOpen)
		flags |= ImGuiTreeNodeFlags_DefaultOpen;
	ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
	ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6.0f, 6.0f));
	ImGui::PushID(name.c_str());
	const bool open = ImGui::TreeNodeEx("##dummy_id", flags, "%s", Utils::String::ToUpperCopy(name).c_str());
	ImGui::PopID();
	ImGui::PopStyleVar(2);
	return open;
}

bool DrawCollapsibleSection(const char* label, ImGuiTreeNodeFlags treeNodeFlags)
{
	ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.0f, 6.0f));
	ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
	ImGui::PushFont(font, font->LegacySize);
	const bool open = ImGui::TreeNodeEx(label, treeNodeFlags | ImGuiTreeNodeFlags_FramePadding | ImGuiTreeNodeFlags_SpanAvailWidth);
	ImGui::PopFont();
	ImGui::PopStyleVar();
	return open;
}

void PropertyDivider(const char* label, float fontSize, float thickness, ImU32 colour)
{
	ImGuiWindow* window = ImGui::GetCurrentWindow();
	if (window->SkipItems)
		return;
	if (thickness <= 0.0f)
		thickness = 1.0f;
	if (fontSize <= 0.0f)
		fontSize = ImGui::GetFontSize();
	ShiftCursor(10.0f, 9.0f);
	ImFont* font = ImGui::GetFont();
	const ImVec2 textSize = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, label);
	const float rowHeight = std::max(textSize.y, thickness);
	const ImVec2 start = ImGui::GetCursorScreenPos();
	ImGui::Dummy(ImVec2(0.0f, rowHeight));

	ImDrawList* drawList = ImGui::GetWindowDrawList();
	drawList->AddText(font, fontSize, ImVec2(start.x, start.y + (rowHeight - textSize.y) * 0.5f), colour, label);
	const float lineStart = start.x + textSize.x + ImGui::GetStyle().ItemInnerSpacing.x;
	const float contentRight = window->Pos.x + ImGui::GetContentRegionMax().x;
	if (lineStart < contentRight)
	{
		// Across both columns: clipped to the window, not to the label's column.
		drawList->PushClipRect(window->InnerClipRect.Min, window->InnerClipRect.Max, false);
		const float y = start.y + rowHeight * 0.5f;
		drawList->AddLine(ImVec2(lineStart, y), ImVec2(contentRight, y), colour, thickness);
		drawList->PopClipRect();
	}
	ImGui::NextColumn();
	ImGui::NextColumn();
}

bool PropertyButton(const char* label, const char* buttonText, const char* helpText, bool centred)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const std::string id = fmt::format("{}##{}", buttonText, label);
	bool pressed = false;
	if (centred)
	{
		const float textWidth = ImGui::CalcTextSize(buttonText, nullptr, true).x;
		const float buttonWidth = textWidth + 2.0f * ImGui::GetStyle().FramePadding.x;
		ShiftCursorX(std::max((ImGui::GetContentRegionAvail().x - buttonWidth) * 0.5f, 0.0f));
		pressed = ImGui::Button(id.c_str());
	}
	else
	{
		pressed = ImGui::Button(id.c_str(), ImVec2(-FLT_MIN, 0.0f));
	}
	EndPropertyRow();
	return pressed;
}

bool Property(const char* label, std::string& value, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const std::string before = recordUndo ? value : std::string();
	const bool changed = InputText(WidgetID(label).c_str(), &value);
	Outline();
	if (changed && recordUndo)
		RecordActivationEdit(value, before);
	EndPropertyRow();
	return changed;
}

bool PropertyMultiline(const char* label, std::string& value, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const std::string before = recordUndo ? value : std::string();
	const bool changed = InputTextMultiline(WidgetID(label).c_str(), &value, ImVec2(0.0f, 0.0f));
	Outline();
	if (changed && recordUndo)
		RecordActivationEdit(value, before);
	EndPropertyRow();
	return changed;
}

bool Property(const char* label, const std::string& value, const char* helpText)
{
	return ReadOnlyTextRow(label, value.c_str(), value.size(), helpText);
}

bool Property(const char* label, const char* value, const char* helpText)
{
	return ReadOnlyTextRow(label, value ? value : "", value ? std::strlen(value) : 0, helpText);
}

bool Property(const char* label, char* buffer, size_t bufferSize, const char* helpText, bool /*recordUndo*/)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const bool changed = ImGui::InputText(WidgetID(label).c_str(), buffer, bufferSize);
	Outline();
	EndPropertyRow();
	return changed;
}

bool Property(const char* label, bool& value, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const bool before = value;
	const bool changed = ImGui::Checkbox(WidgetID(label).c_str(), &value);
	Outline();
	if (changed && recordUndo)
		RecordDiscreteEdit(value, before);
	EndPropertyRow();
	return changed;
}

template<PropertyInteger T>
bool Property(const char* label, T& value, T min, T max, const char* helpText, bool recordUndo)
{
	return ScalarDragRow<T>(label, value, 1.0f, min, max, nullptr, helpText, recordUndo);
}

template bool Property<signed char>(const char*, signed char&, signed char, signed char, const char*, bool);
template bool Property<short>(const char*, short&, short, short, const char*, bool);
template bool Property<int>(const char*, int&, int, int, const char*, bool);
template bool Property<long>(const char*, long&, long, long, const char*, bool);
template bool Property<long long>(const char*, long long&, long long, long long, const char*, bool);
template bool Property<unsigned char>(const char*, unsigned char&, unsigned char, unsigned char, const char*, bool);
template bool Property<unsigned short>(const char*, unsigned short&, unsigned short, unsigned short, const char*, bool);
template bool Property<unsigned int>(const char*, unsigned int&, unsigned int, unsigned int, const char*, bool);
template bool Property<unsigned long>(const char*, unsigned long&, unsigned long, unsigned long, const char*, bool);
template bool Property<unsigned long long>(const char*, unsigned long long&, unsigned long long, unsigned long long, const char*, bool);

bool Property(const char* label, float& value, float speed, float min, float max, const char* helpText, bool recordUndo)
{
	return ScalarDragRow<float>(label, value, speed, min, max, "%.3f", helpText, recordUndo);
}

bool Property(const char* label, double& value, float speed, double min, double max, const char* helpText, bool recordUndo)
{
	return ScalarDragRow<double>(label, value, speed, min, max, "%.3f", helpText, recordUndo);
}

bool Property(const char* label, glm::vec2& value, float speed, float min, float max, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const glm::vec2 before = value;
	const bool changed = ImGui::DragFloat2(WidgetID(label).c_str(), &value.x, speed, min, max, "%.3f");
	Outline();
	if (changed && recordUndo)
		RecordActivationEdit(value, before);
	EndPropertyRow();
	return changed;
}

bool Property(const char* label, glm::vec3& value, float speed, float min, float max, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const glm::vec3 before = value;
	bool manuallyEdited = false;
	const ImVec2 size(ImGui::GetContentRegionAvail().x - 8.0f, ImGui::GetFrameHeightWithSpacing());
	// EditVec3 also reports the frame a typed value is committed; that frame changes nothing more,
	// and a row that reported it would record an undo step that restores nothing.
	const bool changed = Widgets::EditVec3(WidgetID(label).c_str(), size, 0.0f, manuallyEdited, value, Widgets::VectorAxis::None,
							 speed, glm::vec3(min), glm::vec3(max), "%.2f")
		&& value != before;
	if (changed && recordUndo)
		RecordActivationEdit(value, before);
	EndPropertyRow();
	return changed;
}

bool Property(const char* label, glm::vec4& value, float speed, float min, float max, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const glm::vec4 before = value;
	const bool changed = ImGui::DragFloat4(WidgetID(label).c_str(), &value.x, speed, min, max, "%.3f");
	Outline();
	if (changed && recordUndo)
		RecordActivationEdit(value, before);
	EndPropertyRow();
	return changed;
}

bool Property(const char* label, glm::bvec3& value, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const glm::bvec3 before = value;
	ImGui::AlignTextToFramePadding();
	bool changed = false;
	static constexpr const char* Axes[3] = { " X", " Y", " Z" };
	for (int axis = 0; axis < 3; ++axis)
	{
		if (axis > 0)
			ImGui::SameLine();
		ImGui::TextUnformatted(Axes[axis]);
		ImGui::SameLine();
		changed |= ImGui::Checkbox(fmt::format("##{}{}", axis + 1, label).c_str(), &value[axis]);
		Outline();
	}
	EndPropertyRow();
	if (changed && recordUndo)
		RecordDiscreteEdit(value, before);
	return changed;
}

bool PropertyColor(const char* label, glm::vec3& value, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const glm::vec3 before = value;
	const bool changed = ImGui::ColorEdit3(GenerateID(), &value.x);
	Outline();
	if (changed && recordUndo)
		RecordActivationEdit(value, before);
	EndPropertyRow();
	return changed;
}

bool PropertyColor(const char* label, glm::vec4& value, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const glm::vec4 before = value;
	const bool changed = ImGui::ColorEdit4(GenerateID(), &value.x);
	Outline();
	if (changed && recordUndo)
		RecordActivationEdit(value, before);
	EndPropertyRow();
	return changed;
}

bool Property(const char* label, PrefabFlags& flags, bool recordUndo)
{
	struct FlagRow
	{
		const char* Name;
		PrefabFlags Bit;
	};
	static constexpr FlagRow Rows[] = {
		{ "Root", PrefabFlag_Root },
		{ "Ignore Updates", PrefabFlag_IgnoringUpdates },
		{ "Overridden", PrefabFlag_Overridden },
		{ "Missing", PrefabFlag_Missing },
		{ "Don't Rebuild Children", PrefabFlag_IgnoringRebuildChildren },
		{ "Don't Rebuild Components", PrefabFlag_IgnoringRebuildComponents },
		{ "Don't Push Changes", PrefabFlag_SyncPushDisabled },
	};

	DrawPropertyLabel(label);
	BeginPropertyValue();
	const PrefabFlags before = flags;
	bool changed = false;
	for (const FlagRow& row : Rows)
	{
		bool set = (flags & row.Bit) != 0;
		if (ImGui::Checkbox(fmt::format("{}##{}_{}", row.Name, label, row.Name).c_str(), &set))
		{
			flags = set ? PrefabFlags(flags | row.Bit) : PrefabFlags(flags & ~row.Bit);
			changed = true;
		}
	}
	if (changed && recordUndo)
		RecordDiscreteEdit(flags, before);
	EndPropertyRow();
	return changed;
}

bool Property(const char* label, TimeManager::RunnerConfig& runner, bool* removeRequested, const char* helpText, bool recordUndo)
{
	ImGui::PushID(&runner);
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const float width = ImGui::GetContentRegionAvail().x;
	const float spacing = ImGui::GetStyle().ItemSpacing.x;
	const TimeManager::RunnerConfig before = runner;

	bool changed = false;
	ImGui::PushItemWidth(std::max(width - 75.0f - 22.0f - 2.0f * spacing, 10.0f));
	{
		ScopedDisable locked(runner.Locked);
		changed |= InputText("##Name", &runner.Name);
		Outline();
	}
	if (runner.Locked)
		SetTooltip("This runner is hard-coded and cannot be modified.");
	ImGui::PopItemWidth();

	ImGui::SameLine();
	ImGui::SetNextItemWidth(75.0f);
	const double minimum = 0.01;
	const double maximum = 1000.0;
	changed |= DragScalar(fmt::format("##Hz{}", label).c_str(), ImGuiDataType_Double, &runner.Frequency, 0.1f, &minimum, &maximum, "%.1fHz");
	SetTooltip("Frequency in Hertz (cycles per second)");

	ImGui::SameLine();
	{
		ScopedDisable cannotRemove(!removeRequested || runner.Locked);
		if (ImGui::Button(fmt::format("X##Remove{}", label).c_str(), ImVec2(22.0f, 22.0f)) && removeRequested)
			*removeRequested = true;
	}
	SetTooltip(runner.Locked ? "This runner is hard-coded and cannot be removed." : "Remove Runner");

	if (changed && recordUndo)
		RecordActivationEdit(runner, before);
	EndPropertyRow();
	ImGui::PopID();
	return changed;
}

} // namespace Vorna::ImGuiEx
