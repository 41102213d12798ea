#include "Vorna/ImGui/ImGuiExSearchPopups.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExPopups.h"
#include "Vorna/ImGui/ImGuiExSearchWidget.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptMetadata.h"
#include "Vorna/Utilities/StringUtils.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string_view>
#include <vector>

namespace Vorna::ImGuiEx {

namespace {

// The editor's base grey (36/255) with its value scaled by k, capped at 1.
ImVec4 Grey(float k)
{
	const float value = std::min(36.0f / 255.0f * k, 1.0f);
	return ImVec4(value, value, value, 1.0f);
}

std::string AssetName(const Ref<AssetManagerBase>& manager, UUID handle, bool fullPath)
{
	// Only the editor's asset manager has file paths; other managers name assets by handle.
	if (auto* editor = dynamic_cast<EditorAssetManager*>(manager.Raw()))
	{
		const std::filesystem::path path = editor->GetMetadata(handle).FilePath;
		return fullPath ? path.generic_string() : path.stem().string();
	}
	return std::to_string(uint64_t(handle));
}

// What one picker function keeps between frames, shared by all its popups.
struct PickerState
{
	std::string Search;
	bool GrabFocus = true;
};

// Where the list is in the frame: whether keyboard navigation has just moved onto the list box,
// and whether no entry has been shown yet.
struct ListContext
{
	bool NavJustMovedToList = false;
	bool FirstEntry = true;
};

// One list entry; true when it was clicked. The selected entry takes the default focus, except as
// the first entry shown when navigation has just arrived (the list box hands focus to it anyway).
bool Entry(const char* label, bool selected, ListContext& list)
{
	const bool clicked = ImGui::Selectable(label, selected);
	if (selected && !(list.FirstEntry && list.NavJustMovedToList))
		ImGui::SetItemDefaultFocus();
	list.FirstEntry = false;
	return clicked;
}

void ClearButton(const PickerState& state, bool* cleared, bool& picked)
{
	ImGui::PushStyleColor(ImGuiCol_Button, Grey(1.0f));
	ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Grey(1.2f));
	ImGui::PushStyleColor(ImGuiCol_ButtonActive, Grey(0.9f));
	ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
	ImGui::SetCursorPosX(0.0f);
	// While a search is typed, keyboard navigation passes from the search field into the list.
	ImGui::PushItemFlag(ImGuiItemFlags_NoNav, !state.Search.empty());
	if (ImGui::Button("CLEAR", ImVec2(ImGui::GetWindowWidth(), 0.0f)))
	{
		*cleared = true;
		picked = true;
	}
	ImGui::PopItemFlag();
	ImGui::PopStyleVar();
	ImGui::PopStyleColor(3);
}

// The frame the four pickers share; `list(search, listContext)` draws the entries and returns true
// on a pick, `onClear` runs when "CLEAR" is pressed.
template<typename ListEntries>
bool SearchPopupFrame(const char* popupId, PickerState& state, bool* cleared, const char* hint, ImVec2 size, ListEntries list,
	const std::function<void()>& onClear = {})
{
	ImGui::PushStyleColor(ImGuiCol_PopupBg, Grey(1.6f));
	ImGui::SetNextWindowSize(ImVec2(size.x, 0.0f));
	if (!BeginPopup(popupId, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove))
	{
		ImGui::PopStyleColor();
		return false;
	}
	if (ImGui::IsWindowAppearing())
	{
		state.GrabFocus = true;
		state.Search.clear();
	}
	ShiftCursor(3.0f, 2.0f);
	ImGui::SetNextItemWidth(ImGui::GetWindowWidth() - 2.0f * ImGui::GetCursorPosX());
	Widgets::SearchWidget<256>(state.Search, hint, &state.GrabFocus);

	bool picked = false;
	if (cleared)
	{
		ClearButton(state, cleared, picked);
		if (picked && onClear)
			onClear();
	}

	ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.0f, 0.0f, 0.0f, 1.0f / 255.0f));
	ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 1.0f / 255.0f));
	const ImGuiID listBoxID = ImGui::GetID("##SearchListBox");
	if (ImGui::BeginListBox("##SearchListBox", ImVec2(-FLT_MIN, 0.0f)))
	{
		ListContext context;
		context.NavJustMovedToList = GImGui->NavJustMovedToId == listBoxID;
		if (context.NavJustMovedToList)
		{
			ImGui::ActivateItemByID(listBoxID);
			ImGui::SetKeyboardFocusHere(1);
		}
		if (list(std::string_view(state.Search), context))
			picked = true;
		ImGui::EndListBox();
	}
	ImGui::PopStyleColor(2);
	if (picked)
		ImGui::CloseCurrentPopup();
	EndPopup();
	ImGui::PopStyleColor();
	return picked;
}

bool Matches(const std::string& label, std::string_view search)
{
	return Utils::String::IsMatchingSearch(label, search, false, false, false);
}

// The file name without its extension, as std::filesystem::path::stem gives it, without building
// path objects: the asset picker takes it of every registry entry in every frame.
std::string_view FileStem(std::string_view path)
{
	const size_t slash = path.find_last_of('/');
	const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
	if (name == "." || name == "..")
		return name;
	const size_t dot = name.find_last_of('.');
	return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// The asset picker's row.
struct AssetEntry
{
	std::string Name;     // the file's stem
	std::string FilePath; // as the registry stores it, relative to the asset folder
	AssetType Type = AssetType::None;
	AssetHandle Handle = 0;
};

void AssetTypeOnTheRight(AssetType type)
{
	const std::string typeName = Utils::String::ToUpperCopy(Utils::AssetTypeToString(type));
	const float rowWidth = ImGui::GetItemRectSize().x;
	const float textWidth = ImGui::CalcTextSize(typeName.c_str()).x;
	ImGui::SameLine(rowWidth - textWidth - ImGui::GetStyle().FramePadding.x);
	ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5019608f, 0.5019608f, 0.5019608f, 1.0f));
	ImGui::TextUnformatted(typeName.c_str());
	ImGui::PopStyleColor();
}

// One asset row: its name (selected when it is the current asset), its path as a tooltip and its
// type on the right. True when it was clicked while nothing was picked yet in this frame.
bool AssetRow(const AssetEntry& entry, UUID current, bool alreadyPicked, UUID& selected, ListContext& list)
{
	ImGui::PushID(static_cast<int>(static_cast<uint32_t>(uint64_t(entry.Handle))));
	bool picked = false;
	if (Entry(entry.Name.c_str(), entry.Handle == current, list) && !alreadyPicked)
	{
		selected = entry.Handle;
		picked = true;
	}
	if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayShort))
		ImGui::SetTooltip("%s", entry.FilePath.c_str());
	AssetTypeOnTheRight(entry.Type);
	ImGui::PopID();
	return picked;
}

} // namespace

std::pair<bool, std::string> AssetValidityAndName(UUID handle, const PropertyAssetReferenceSettings& settings)
{
	Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (uint64_t(handle) == 0 || !manager || !manager->IsAssetHandleValid(handle))
		return { false, "Null" };
	std::string name = AssetName(manager, handle, settings.ShowFullFilePath);
	if (manager->IsAssetMissing(handle))
		return { false, name + " (Missing)" };
	return { true, name };
}

namespace Widgets {

bool AssetSearchPopup(const char* popupId, UUID& selected, bool* cleared, const char* hint, ImVec2 size, std::initializer_list<AssetType> types)
{
	static PickerState s_State;
	// Kept between frames so that its capacity is reused.
	static std::vector<AssetEntry> s_Entries;
	return SearchPopupFrame(popupId, s_State, cleared, hint, size, [&](std::string_view search, ListContext& list) {
		s_Entries.clear();
		auto* manager = dynamic_cast<EditorAssetManager*>(Project::GetAssetManager().Raw());
		if (!manager)
			return false;
		manager->VisitRegistry([&](const AssetMetadata& metadata) {
			if (std::ranges::find(types, metadata.Type) == types.end())
				return;
			const std::string& path = metadata.FilePath.native();
			std::string name(FileStem(path));
			if (!Matches(name, search))
				return;
			s_Entries.push_back({ std::move(name), path, metadata.Type, metadata.Handle });
		});
		std::ranges::sort(s_Entries, [](const AssetEntry& a, const AssetEntry& b) {
			if (const int byName = a.Name.compare(b.Name); byName != 0)
				return byName < 0;
			return a.FilePath < b.FilePath;
		});

		const UUID current = selected;
		bool picked = false;
		// Only the rows in view are drawn (a registry holds thousands of assets), and the current
		// one wherever it is, so that it can take the default focus.
		ImGuiListClipper clipper;
		clipper.Begin(int(s_Entries.size()));
		const auto currentEntry = std::ranges::find(s_Entries, AssetHandle(current), &AssetEntry::Handle);
		if (currentEntry != s_Entries.end())
			clipper.IncludeItemByIndex(int(currentEntry - s_Entries.begin()));
		while (clipper.Step())
		{
			for (int index = clipper.DisplayStart; index < clipper.DisplayEnd; ++index)
				picked |= AssetRow(s_Entries[size_t(index)], current, picked, selected, list);
		}
		return picked;
	});
}

bool AssetSearchPopup(const char* popupId, AssetType type, UUID& selected, bool* cleared, const char* hint, ImVec2 size)
{
	return AssetSearchPopup(popupId, selected, cleared, hint, size, { type });
}

bool EntitySearchPopup(const char* popupId, const Ref<Scene>& scene, UUID& selected, bool* cleared, const char* hint, ImVec2 size,
	const std::function<bool(Entity)>& filter)
{
	static PickerState s_State;
	return SearchPopupFrame(popupId, s_State, cleared, hint, size, [&](std::string_view search, ListContext& list) {
		if (!scene)
			return false;
		UUID current = selected;
		bool picked = false;
		auto view = scene->GetAllEntitiesWith<IDComponent, TagComponent>();
		for (const ECS::EntityHandle handle : view)
		{
			if (filter && !filter(Entity(handle, scene.Raw())))
				continue;
			const auto& [id, tag] = view.get<IDComponent, TagComponent>(handle);
			if (!Matches(tag.Tag, search))
				continue;
			ImGui::PushID(reinterpret_cast<const void*>(static_cast<uintptr_t>(uint64_t(id.ID))));
			if (Entry(tag.Tag.c_str(), id.ID == current, list))
			{
				current = id.ID;
				selected = id.ID;
				picked = true;
			}
			ImGui::PopID();
		}
		return picked;
	});
}

bool ScriptSearchPopup(const char* popupId, const ScriptEngine& engine, UUID& selected, EntityDomain domain, bool* cleared,
	const char* hint, ImVec2 size)
{
	static PickerState s_State;
	return SearchPopupFrame(popupId, s_State, cleared, hint, size, [&](std::string_view search, ListContext& list) {
		UUID current = selected;
		bool picked = false;
		for (const UUID scriptID : ScriptEngine::GetScriptClasses(domain))
		{
			const std::string& name = engine.GetScriptMetadata(scriptID).FullName;
			if (!Matches(name, search))
				continue;
			if (Entry(name.c_str(), scriptID == current, list))
			{
				current = scriptID;
				selected = scriptID;
				picked = true;
			}
		}
		return picked;
	});
}

bool ItemSearchPopup(const char* popupId, int& selected, int count, const std::function<const char*(int)>& nameOf, bool* cleared,
	const char* hint, ImVec2 size)
{
	static PickerState s_State;
	const auto nameAt = [&nameOf](int index) {
		const char* name = nameOf(index);
		return std::string(name ? name : "");
	};
	std::string currentName = nameAt(selected);
	return SearchPopupFrame(
		popupId, s_State, cleared, hint, size,
		[&](std::string_view search, ListContext& list) {
			bool picked = false;
			for (int index = 0; index < count; ++index)
			{
				std::string name = nameAt(index);
				if (!Matches(name, search))
					continue;
				if (Entry(name.c_str(), name == currentName, list))
				{
					selected = index;
					currentName = std::move(name);
					picked = true;
				}
			}
			return picked;
		},
		[&selected] { selected = -1; });
}

} // namespace Widgets

} // namespace Vorna::ImGuiEx
