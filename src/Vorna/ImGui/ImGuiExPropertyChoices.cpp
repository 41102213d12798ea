#include "Vorna/ImGui/ImGuiExPropertyChoices.h"

#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"
#include "Vorna/ImGui/ImGuiExUndo.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <optional>

namespace Vorna::ImGuiEx {

namespace {

// The option a combo previews and marks: none when the index lies outside the list.
struct Preview
{
	std::optional<int> Index;
	const char* Text = "";
};

template<typename GetText>
Preview PreviewOf(int selected, int optionCount, GetText getText)
{
	if (selected < 0 || selected >= optionCount)
		return {};
	return { selected, getText(selected) };
}

// The combo over `optionCount` texts; `isPreview(i, preview)` tells whether option i is the one
// previewed. Returns whether an option was picked (also the one already selected).
template<typename GetText, typename IsPreview>
bool Combo(const std::string& id, int optionCount, int* selected, GetText getText, IsPreview isPreview)
{
	Preview preview = PreviewOf(*selected, optionCount, getText);
	const bool mixed = (GImGui->CurrentItemFlags & ImGuiItemFlags_MixedValue) != 0;
	const char* shown = mixed ? "---" : preview.Text;
	if (mixed)
		preview = {};

	bool picked = false;
	if (!ImGui::BeginCombo(id.c_str(), shown))
	{
		DrawItemActivityOutline(OutlineFlags_All, AccentColour, ImGui::GetStyle().FrameRounding);
		return false;
	}
	for (int i = 0; i < optionCount; ++i)
	{
		const bool isSelected = preview.Index && isPreview(i, preview);
		if (ImGui::Selectable(getText(i), isSelected))
		{
			*selected = i;
			preview = { i, getText(i) };
			picked = true;
		}
		if (isSelected)
			ImGui::SetItemDefaultFocus();
	}
	ImGui::EndCombo();
	DrawItemActivityOutline(OutlineFlags_All, AccentColour, ImGui::GetStyle().FrameRounding);
	return picked;
}

bool CStringCombo(const std::string& id, const char** options, int optionCount, int* selected)
{
	// Equal texts at different addresses are different options: the pointer decides.
	return Combo(id, optionCount, selected, [options](int i) { return options[i]; },
		[options](int i, const Preview& preview) { return options[i] == preview.Text; });
}

bool StringCombo(const std::string& id, const std::vector<std::string>& options, int optionCount, int* selected)
{
	return Combo(id, optionCount, selected, [&options](int i) { return options[static_cast<size_t>(i)].c_str(); },
		[&options](int i, const Preview& preview) { return options[static_cast<size_t>(i)] == preview.Text; });
}

void RecordPick(bool picked, bool recordUndo, int* selected, int before)
{
	if (picked && recordUndo)
		RecordDiscreteEdit(*selected, before);
}

} // namespace

bool PropertyDropdown(const char* label, const char** options, int optionCount, int* selected, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const int before = *selected;
	const bool picked = CStringCombo(fmt::format("##{}", label), options, optionCount, selected);
	RecordPick(picked, recordUndo, selected, before);
	EndPropertyRow();
	return picked;
}

bool PropertyDropdown(const char* label, const std::vector<std::string>& options, int optionCount, int* selected, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const int before = *selected;
	const bool picked = StringCombo(fmt::format("##{}", label), options, std::min(optionCount, static_cast<int>(options.size())), selected);
	RecordPick(picked, recordUndo, selected, before);
	EndPropertyRow();
	return picked;
}

bool PropertyDropdownNoLabel(const char* id, const char** options, int optionCount, int* selected, bool recordUndo)
{
	ShiftCursorY(4.0f);
	ImGui::PushItemWidth(-1.0f);
	const int before = *selected;
	const bool picked = CStringCombo(fmt::format("##{}", id), options, optionCount, selected);
	RecordPick(picked, recordUndo, selected, before);
	EndPropertyRow();
	return picked;
}

bool PropertyDropdownNoLabel(const char* id, const std::vector<std::string>& options, int* selected, bool endRow, bool fullWidth, bool recordUndo)
{
	ShiftCursorY(4.0f);
	if (fullWidth)
		ImGui::PushItemWidth(-1.0f);
	const int before = *selected;
	const bool dimmed = (GImGui->LastItemData.ItemFlags & ImGuiItemFlags_Disabled) != 0;
	if (dimmed)
		ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.5f);
	const bool picked = StringCombo(fmt::format("##{}", id), options, static_cast<int>(options.size()), selected);
	if (dimmed)
		ImGui::PopStyleVar();
	if (fullWidth)
		ImGui::PopItemWidth();
	if (endRow)
	{
		// The row end without its item-width pop, which was done above when one was pushed.
		ImGui::PushItemWidth(-1.0f);
		EndPropertyRow();
	}
	RecordPick(picked, recordUndo, selected, before);
	return picked;
}

bool PropertyRadio(const char* label, int& value, const std::map<int, const std::string_view>& options, const char* helpText,
	const std::map<int, const std::string_view>& optionHelp, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	ImGui::NextColumn();
	ImGui::PushItemWidth(-1.0f);
	bool pressed = false;
	if (!options.empty())
	{
		const int before = value;
		for (const auto& [key, text] : options)
		{
			pressed |= ImGui::RadioButton(fmt::format("{}##{}", text, label).c_str(), &value, key);
			const auto help = optionHelp.find(key);
			if (help != optionHelp.end() && !help->second.empty())
			{
				ImGui::SameLine();
				HelpMarker(help->second.data());
			}
		}
		if (pressed && recordUndo)
			RecordDiscreteEdit(value, before);
	}
	EndPropertyRow();
	return pressed;
}

} // namespace Vorna::ImGuiEx
