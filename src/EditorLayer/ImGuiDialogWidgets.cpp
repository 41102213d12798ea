#include "EditorLayer/ImGuiDialogWidgets.h"

#include <imgui.h>

#include <string>

namespace Vorna {

void ImGuiDialogWidgets::PushFont(std::string_view name)
{
	ImGui::PushFont(m_Fonts ? m_Fonts(name) : nullptr, 0.0f);
}

void ImGuiDialogWidgets::PopFont()
{
	ImGui::PopFont();
}

void ImGuiDialogWidgets::NextItem()
{
	if (m_RowHasItems.empty())
		return;
	if (m_RowHasItems.back())
		ImGui::SameLine();
	m_RowHasItems.back() = true;
}

void ImGuiDialogWidgets::Text(std::string_view text)
{
	NextItem();
	ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void ImGuiDialogWidgets::TextWrapped(std::string_view text)
{
	NextItem();
	ImGui::PushTextWrapPos(0.0f);
	ImGui::TextUnformatted(text.data(), text.data() + text.size());
	ImGui::PopTextWrapPos();
}

void ImGuiDialogWidgets::Separator()
{
	ImGui::Separator();
}

void ImGuiDialogWidgets::Spacing()
{
	ImGui::Spacing();
}

void ImGuiDialogWidgets::BeginHorizontal(std::string_view id)
{
	NextItem();
	ImGui::PushID(id.data(), id.data() + id.size());
	ImGui::BeginGroup();
	m_RowHasItems.push_back(false);
}

void ImGuiDialogWidgets::EndHorizontal()
{
	if (m_RowHasItems.empty())
		return;
	m_RowHasItems.pop_back();
	ImGui::EndGroup();
	ImGui::PopID();
}

bool ImGuiDialogWidgets::Button(std::string_view label)
{
	NextItem();
	return ImGui::Button(std::string(label).c_str());
}

void ImGuiDialogWidgets::CloseCurrentPopup()
{
	ImGui::CloseCurrentPopup();
	m_CloseRequested = true;
}

} // namespace Vorna
