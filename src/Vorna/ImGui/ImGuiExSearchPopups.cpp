#include "Vorna/ImGui/ImGuiExSearchPopups.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <vector>

namespace Vorna::ImGuiEx {

namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view search)
{
	const auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
	return std::ranges::search(text, search, {}, lower, lower).begin() != text.end() || search.empty();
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

// The popup's frame: search box, "CLEAR", then `list` draws the candidates. True on a pick or clear.
template<typename ListFunction>
bool SearchPopup(const char* popupId, const char* hint, ImVec2 size, bool* cleared, ListFunction list)
{
	ImGui::SetNextWindowSize(size);
	if (!ImGui::BeginPopup(popupId))
		return false;
	static std::string s_Search; // one popup is open at a time
	if (ImGui::IsWindowAppearing())
	{
		s_Search.clear();
		ImGui::SetKeyboardFocusHere();
	}
	ImGui::SetNextItemWidth(-1.0f);
	ImGui::InputTextWithHint("##search", hint, s_Search.data(), s_Search.capacity() + 1, ImGuiInputTextFlags_CallbackResize,
		[](ImGuiInputTextCallbackData* data) {
			auto* text = static_cast<std::string*>(data->UserData);
			text->resize(size_t(data->BufTextLen));
			data->Buf = text->data();
			return 0;
		},
		&s_Search);
	bool picked = false;
	if (ImGui::Selectable("CLEAR"))
	{
		if (cleared)
			*cleared = true;
		picked = true;
	}
	ImGui::Separator();
	if (!picked)
		picked = list(std::string_view(s_Search));
	if (picked)
		ImGui::CloseCurrentPopup();
	ImGui::EndPopup();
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

bool AssetSearchPopup(const char* popupId, AssetType type, UUID& handle, bool* cleared, const char* hint, ImVec2 size)
{
	return SearchPopup(popupId, hint, size, cleared, [&](std::string_view search) {
		Ref<AssetManagerBase> manager = Project::GetAssetManager();
		if (!manager)
			return false;
		const std::unordered_set<AssetHandle> ofType = manager->GetAllAssetsWithType(type);
		std::vector<AssetHandle> handles(ofType.begin(), ofType.end());
		std::ranges::sort(handles);
		for (AssetHandle candidate : handles)
		{
			const std::string name = AssetName(manager, candidate, false);
			if (!ContainsIgnoringCase(name, search))
				continue;
			ImGui::PushID(static_cast<int>(uint64_t(candidate)));
			const bool chosen = ImGui::Selectable(name.c_str(), candidate == handle);
			ImGui::PopID();
			if (chosen)
			{
				handle = candidate;
				return true;
			}
		}
		return false;
	});
}

bool EntitySearchPopup(const char* popupId, const Ref<Scene>& scene, UUID& id, bool* cleared, const char* hint, ImVec2 size,
	const std::function<bool(Entity)>& filter)
{
	return SearchPopup(popupId, hint, size, cleared, [&](std::string_view search) {
		if (!scene)
			return false;
		for (auto [uuid, entity] : scene->GetEntityMap())
		{
			if ((filter && !filter(entity)) || !ContainsIgnoringCase(entity.Name(), search))
				continue;
			ImGui::PushID(static_cast<int>(uint64_t(uuid)));
			const bool chosen = ImGui::Selectable(entity.Name().c_str(), uuid == id);
			ImGui::PopID();
			if (chosen)
			{
				id = uuid;
				return true;
			}
		}
		return false;
	});
}

bool ScriptSearchPopup(const char* popupId, const ScriptEngine&, UUID& id, EntityDomain domain, bool* cleared, const char* hint, ImVec2 size)
{
	return SearchPopup(popupId, hint, size, cleared, [&](std::string_view search) {
		for (UUID candidate : ScriptEngine::GetClientScriptClasses())
		{
			const std::string name = ScriptEngine::GetScriptClassName(candidate);
			if (!ScriptEngine::IsValidScript(domain, candidate) || !ContainsIgnoringCase(name, search))
				continue;
			ImGui::PushID(static_cast<int>(uint64_t(candidate)));
			const bool chosen = ImGui::Selectable(name.c_str(), candidate == id);
			ImGui::PopID();
			if (chosen)
			{
				id = candidate;
				return true;
			}
		}
		return false;
	});
}

} // namespace Widgets

} // namespace Vorna::ImGuiEx
