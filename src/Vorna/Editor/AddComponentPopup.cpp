#include "Vorna/Editor/AddComponentPopup.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/ImGui/ImGuiExSearchWidget.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Utilities/StringUtils.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

namespace Vorna {

namespace {

constexpr uint32_t EntryCapacity = 48; // room for every entry, so filling the list never reallocates
constexpr const char* EmptyMessage = "No matching components";
constexpr ImGuiWindowFlags PopupFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoDocking;

// The entity a selected id names, or the null entity when the scene no longer holds it (a stale
// selection must not end the program).
Entity SelectedEntity(const Scene& scene, UUID id)
{
	return scene.TryGetEntityWithUUID(id);
}

} // namespace

AddComponentPopup::AddComponentPopup()
{
	m_Entries.reserve(EntryCapacity);
	Populate();
	VN_CORE_VERIFY(m_Entries.size() <= EntryCapacity);
}

AddComponentPopup::~AddComponentPopup() = default;

void AddComponentPopup::Open()
{
	ImGui::OpenPopup(PopupID);
}

bool AddComponentPopup::IsOpen() const
{
	return ImGui::IsPopupOpen(PopupID);
}

const AddComponentPopup::Entry* AddComponentPopup::FindEntry(std::string_view label) const
{
	const auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& entry) { return entry.Label == label; });
	return it == m_Entries.end() ? nullptr : &*it;
}

bool AddComponentPopup::IsVisible(const Entry& entry, const Scene& scene, std::span<const UUID> selection, bool simpleUX, std::string_view search)
{
	if (entry.IsAvailable && !entry.IsAvailable(scene.GetSettings()))
		return false;
	if (simpleUX && entry.HideInSimpleUX)
		return false;
	if (!Utils::String::IsMatchingSearch(entry.Label, search, false, true, true))
		return false;
	return std::any_of(selection.begin(), selection.end(), [&](UUID id) {
		const Entity entity = SelectedEntity(scene, id);
		return entity && entry.CanAdd(entity);
	});
}

uint32_t AddComponentPopup::AddToSelection(const Entry& entry, Scene& scene, std::span<const UUID> selection)
{
	uint32_t added = 0;
	for (UUID id : selection)
	{
		const Entity entity = SelectedEntity(scene, id);
		if (entity && entry.CanAdd(entity))
		{
			entry.AddTo(entity);
			++added;
		}
	}
	return added;
}

void AddComponentPopup::Draw(Ref<Scene> scene, std::span<const UUID> selection, float maxHeight)
{
	const ImVec2 framePadding = ImGui::GetStyle().FramePadding;
	const float padding = (framePadding.x + framePadding.y) * 0.5f;
	ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
	ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, 4.0f);
	ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(padding, padding));
	ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(padding, padding));

	if (!ImGui::BeginPopup(PopupID, PopupFlags))
	{
		ImGui::PopStyleVar(4);
		return;
	}

	if (ImGui::IsKeyPressed(ImGuiKey_Escape, false))
	{
		ImGui::CloseCurrentPopup();
	}
	else
	{
		// The atlas's first font is the editor's bold one.
		ImFont* bold = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
		ImGui::PushFont(bold, bold ? bold->LegacySize : 0.0f);
		RenderContent(scene, selection, maxHeight);
		ImGui::PopFont();
	}

	ImGui::EndPopup();
	ImGui::PopStyleVar(4);
}

void AddComponentPopup::RenderContent(const Ref<Scene>& scene, std::span<const UUID> selection, float maxHeight)
{
	const ImVec2 padding = ImGui::GetStyle().FramePadding;

	if (ImGui::IsWindowAppearing())
	{
		m_FocusSearch = true;
		m_SearchText.clear();
		m_SelectedIndex = -1;
	}

	// Search row.
	ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + padding.x, ImGui::GetCursorPosY() + padding.y - 1.0f));
	const float top = ImGui::GetCursorScreenPos().y;
	const float rowHeight = ImGui::GetFrameHeight();
	ImGui::SetNextItemWidth(-padding.x);
	if (ImGuiEx::Widgets::SearchWidget<256>(m_SearchText, "Search components...", &m_FocusSearch))
		m_SelectedIndex = 0;

	// Visibility, decided anew each frame; the list below draws exactly these.
	const bool simpleUX = EditorApplicationSettings::Get().SimpleUX;
	const auto isVisible = [&](const Entry& entry) { return scene && IsVisible(entry, *scene, selection, simpleUX, m_SearchText); };
	const int32_t count = static_cast<int32_t>(std::count_if(m_Entries.begin(), m_Entries.end(), isVisible));

	bool selectionMoved = false;
	if (count == 0)
	{
		m_SelectedIndex = -1;
	}
	else
	{
		if (count == 1)
			m_SelectedIndex = 0;
		else if (m_SelectedIndex >= count)
			m_SelectedIndex = count - 1;
		if (ImGui::Shortcut(ImGuiKey_DownArrow, ImGuiInputFlags_Repeat))
		{
			m_SelectedIndex = std::min(m_SelectedIndex + 1, count - 1);
			selectionMoved = true;
		}
		if (ImGui::Shortcut(ImGuiKey_UpArrow, ImGuiInputFlags_Repeat))
		{
			m_SelectedIndex = m_SelectedIndex <= 1 ? 0 : m_SelectedIndex - 1;
			selectionMoved = true;
		}
	}

	// The list starts just below the search row.
	const float gap = std::max((padding.x + padding.y) * 0.5f - 1.75f, 1.75f);
	ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, top + rowHeight + 1.0f + gap));

	ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.0f, 0.0f, 0.0f, 1.0f / 255.0f));
	ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 1.0f / 255.0f));
	const int32_t rows = count == 0 ? 3 : count;
	const float height = std::min(std::max(RowHeight + 2.0f * padding.y, maxHeight - ImGui::GetCursorPosY()), float(rows) * RowHeight + 2.0f * padding.y);
	if (!ImGui::BeginListBox("##AddComponentList", ImVec2(-FLT_MIN, height)))
	{
		ImGui::PopStyleColor(2);
		return;
	}

	// Keyboard choice is the popup's own; the selected line looks like a hovered one.
	ImGui::PushItemFlag(ImGuiItemFlags_NoNav, true);
	ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
	ImGui::PushStyleColor(ImGuiCol_Header, ImGui::GetStyleColorVec4(ImGuiCol_HeaderHovered));

	if (count == 0)
	{
		// The atlas's third font is the editor's default one.
		ImFont* regular = ImGui::GetIO().Fonts->Fonts.Size > 2 ? ImGui::GetIO().Fonts->Fonts[2] : nullptr;
		ImGui::PushFont(regular, regular ? regular->LegacySize : 0.0f);
		ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f));
		const ImVec2 available = ImGui::GetContentRegionAvail();
		const ImVec2 textSize = ImGui::CalcTextSize(EmptyMessage);
		const ImVec2 cursor = ImGui::GetCursorPos();
		ImGui::SetCursorPos(ImVec2(cursor.x + (available.x - textSize.x) * 0.5f, cursor.y + (available.y - textSize.y) * 0.5f));
		ImGui::TextUnformatted(EmptyMessage);
		ImGui::PopStyleColor();
		ImGui::PopFont();
	}
	else
	{
		int32_t index = 0;
		for (const Entry& entry : m_Entries)
		{
			if (!isVisible(entry))
				continue;
			if (DrawRow(entry, index, selectionMoved))
			{
				AddToSelection(entry, *scene, selection);
				ImGui::CloseCurrentPopup();
				break;
			}
			++index;
		}
	}

	ImGui::PopStyleColor();
	ImGui::PopStyleVar();
	ImGui::PopItemFlag();
	ImGui::EndListBox();
	ImGui::PopStyleColor(2);
}

bool AddComponentPopup::DrawRow(const Entry& entry, int32_t index, bool selectionMoved)
{
	ImGui::PushID(index);
	const bool selected = index == m_SelectedIndex;
	const ImVec2 position = ImGui::GetCursorScreenPos();
	const float width = ImGui::GetContentRegionAvail().x;
	const bool clicked = ImGui::Selectable("##sel", selected, ImGuiSelectableFlags_AllowOverlap, ImVec2(width, RowHeight));

	const float lineHeight = ImGui::GetTextLineHeight();
	const ImVec2 iconMin(position.x + 4.0f, position.y + (RowHeight - lineHeight) * 0.5f);
	const ImVec2 iconMax(iconMin.x + lineHeight, iconMin.y + lineHeight);
	// The icon goes into [iconMin, iconMax] once the editor's icon textures can be drawn by ImGui;
	// until then every entry's icon is null and the row keeps the icon's room empty.
	ImGui::GetWindowDrawList()->AddText(ImVec2(iconMax.x + 6.0f, iconMin.y), ImGui::GetColorU32(ImGuiCol_Text), entry.Label.c_str());

	if (selected && selectionMoved)
		ImGui::SetScrollHereY(0.5f);
	const bool chosen = clicked || (selected && ImGui::IsKeyPressed(ImGuiKey_Enter, false));
	ImGui::PopID();
	return chosen;
}

} // namespace Vorna
