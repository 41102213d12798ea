#include "Vorna/ImGui/ImGuiExReferenceRows.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Editor/AssetEditorPanelInterface.h"
#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/ImGui/ImGuiExSearchPopups.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"
#include "Vorna/ImGui/ImGuiExUndo.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptMetadata.h"
#include "Vorna/Script/ScriptStorage.h"

#include <imgui_internal.h>

#include <cstring>
#include <string>

namespace Vorna::ImGuiEx {

namespace {

constexpr ImU32 ValidColour = IM_COL32(192, 192, 192, 255);
constexpr ImU32 InvalidColour = IM_COL32(230, 51, 51, 255);
constexpr float ButtonHeight = 28.0f;
constexpr ImVec2 PopupSize(250.0f, 350.0f);

void BeginReferenceRow(const char* label)
{
	ShiftCursor(10.0f, 9.0f);
	ImGui::TextUnformatted(label);
	BeginPropertyValue();
}

bool IsMixedValue()
{
	return (ImGui::GetCurrentContext()->CurrentItemFlags & ImGuiItemFlags_MixedValue) != 0;
}

std::string EntityName(const Ref<Scene>& scene, UUID id)
{
	Entity entity = scene ? scene->TryGetEntityWithUUID(id) : Entity();
	return entity ? entity.Name() : std::string("Null");
}

// The name button of a row, left-aligned, in `colour`; leaves it as the last item.
void NameButton(const std::string& name, ImU32 colour, float widthOffset = 0.0f)
{
	ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
	ImGui::PushStyleColor(ImGuiCol_Text, colour);
	ImGui::Button(GenerateLabelID(name), ImVec2(ImGui::GetContentRegionAvail().x - widthOffset, ButtonHeight));
	ImGui::PopStyleColor();
	ImGui::PopStyleVar();
}

// Opens the popup on a click, or `open` on a double click. A row keeps the time of its
// last click under the popup id, so the second click of a double click that lands while the popup
// covers the button still counts.
template<typename OpenFunction>
void TimedButtonClicks(const std::string& popupId, bool timed, OpenFunction open)
{
	ImGuiStorage* storage = ImGui::GetStateStorage();
	const ImGuiID clickTimeID = ImGui::GetID(popupId.c_str());
	const float lastClick = storage->GetFloat(clickTimeID, 0.0f);
	const bool recent = timed && float(ImGui::GetTime()) - lastClick < ImGui::GetIO().MouseDoubleClickTime;
	if (!ImGui::IsItemHovered() && !recent)
		return;
	if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
		open();
	else if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left, false))
	{
		ImGui::OpenPopup(popupId.c_str());
		storage->SetFloat(clickTimeID, float(ImGui::GetTime()));
	}
}

void AssetButtonClicks(const std::string& popupId, UUID handle, bool timed)
{
	TimedButtonClicks(popupId, timed, [handle] { AssetEditorPanelInterface::OpenEditor(AssetManager::GetAsset<Asset>(handle)); });
}

bool IsAssetOfType(UUID handle, AssetType type)
{
	Ref<AssetManagerBase> manager = Project::GetAssetManager();
	return manager && manager->IsAssetHandleValid(handle) && manager->GetAssetType(handle) == type;
}

// The "x" beside an element row: square, frame padding made even for it.
void RemoveButton(uint64_t index, int64_t& removeIndex)
{
	const ImGuiStyle& style = ImGui::GetStyle();
	const float size = ImGui::GetFrameHeight();
	ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.y, style.FramePadding.y));
	ImGui::SameLine(0.0f, style.ItemInnerSpacing.x);
	if (ImGui::Button(GenerateLabelID("x"), ImVec2(size, size)))
		removeIndex = int64_t(index);
	ImGui::PopStyleVar();
}

// The single-valued rows share everything but the name, the picker and the drop check.
template<typename Draw>
bool ReferenceRow(const Ref<Scene>& scene, const char* label, FieldStorage& storage, Draw draw)
{
	const bool playing = scene && scene->IsPlaying();
	ScopedDisable disabled(playing);
	UUID reference = playing ? storage.GetBufferValue<UUID>() : storage.GetValue<UUID>();
	BeginReferenceRow(label);
	const bool changed = draw(reference, !playing);
	EndPropertyRow();
	if (!changed || playing)
		return false;
	storage.SetValue(reference);
	return true;
}

} // namespace

bool AcceptReferencePayload(const char* type, UUID& id)
{
	if (!ImGui::BeginDragDropTarget())
		return false;
	bool accepted = false;
	if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(type); payload && payload->DataSize >= int(sizeof(uint64_t)))
	{
		uint64_t first = 0;
		std::memcpy(&first, payload->Data, sizeof(first));
		id = UUID(first);
		accepted = true;
	}
	ImGui::EndDragDropTarget();
	return accepted;
}

bool PropertyEntityReference(const Ref<Scene>& scene, const char* label, FieldStorage& storage)
{
	return ReferenceRow(scene, label, storage, [&](UUID& reference, bool editable) {
		const std::string name = IsMixedValue() ? std::string("---") : EntityName(scene, reference);
		const std::string popupId = GenerateLabelID("ARSP");
		NameButton(name, ValidColour);
		if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left, false))
			ImGui::OpenPopup(popupId.c_str());
		bool cleared = false;
		bool changed = Widgets::EntitySearchPopup(popupId.c_str(), scene, reference, &cleared, "Search Entities", PopupSize);
		if (changed && cleared)
			reference = UUID(0);
		if (editable && AcceptReferencePayload("scene_entity_hierarchy", reference))
			changed = true;
		return changed;
	});
}

bool PropertyAssetReference(const Ref<Scene>& scene, const char* label, FieldStorage& storage, AssetType type)
{
	return ReferenceRow(scene, label, storage, [&](UUID& reference, bool editable) {
		const auto [valid, assetName] = AssetValidityAndName(reference);
		const std::string name = IsMixedValue() ? std::string("---") : assetName;
		const std::string popupId = GenerateLabelID("ARSP");
		NameButton(name, valid ? ValidColour : InvalidColour);
		AssetButtonClicks(popupId, reference, true);
		bool cleared = false;
		bool changed = Widgets::AssetSearchPopup(popupId.c_str(), type, reference, &cleared, "Search Assets", PopupSize);
		if (changed && cleared)
			reference = UUID(0);
		UUID dropped = 0;
		if (editable && AcceptReferencePayload("asset_payload", dropped) && IsAssetOfType(dropped, type))
		{
			reference = dropped;
			changed = true;
		}
		return changed;
	});
}

bool PropertyScriptReference(const char* label, UUID& scriptID, EntityDomain domain, const PropertyAssetReferenceSettings& settings, bool recordUndo)
{
	BeginReferenceRow(label);
	const UUID before = scriptID;
	const ScriptEngine& engine = ScriptEngine::GetInstance();
	std::string name = ScriptEngine::IsValidScript(domain, scriptID) ? engine.GetScriptMetadata(scriptID).FullName : std::string("None");
	if (IsMixedValue())
		name = "---";
	const std::string popupId = GenerateLabelID("ARSP");
	NameButton(name, ImGui::GetColorU32(settings.ButtonLabelColor), settings.WidthOffset);
	TimedButtonClicks(popupId, true, [domain, scriptID] { AssetEditorPanelInterface::OpenScript(domain, scriptID); });
	bool cleared = false;
	const bool changed = Widgets::ScriptSearchPopup(popupId.c_str(), engine, scriptID, domain, &cleared, "Search Scripts", PopupSize);
	if (changed && cleared)
		scriptID = UUID(0);
	ImGui::PopItemWidth();
	if (settings.AdvanceToNextColumn)
	{
		ImGui::NextColumn();
		Draw::Underline(false, 0.0f, -1.0f, 1.0f);
	}
	if (changed && recordUndo && scriptID != before)
		RecordDiscreteEdit(scriptID, before);
	return changed && scriptID != before;
}

bool PropertyEntityReferenceArray(const char* label, UUID& element, const Ref<Scene>& scene, FieldStorage& storage, uint64_t index,
	int64_t& removeIndex)
{
	BeginReferenceRow(label);
	NameButton(EntityName(scene, element), ValidColour, ImGui::GetFrameHeight());
	bool changed = false;
	if (AcceptReferencePayload("scene_entity_hierarchy", element))
	{
		storage.SetValue(uint64_t(element), index);
		changed = true;
	}
	RemoveButton(index, removeIndex);
	ImGui::PopItemWidth();
	ImGui::NextColumn();
	return changed;
}

bool PropertyAssetReferenceArray(const char* label, UUID& element, AssetType type, FieldStorage& storage, uint64_t index, int64_t& removeIndex)
{
	BeginReferenceRow(label);
	Ref<AssetManagerBase> manager = Project::GetAssetManager();
	const bool present = manager && manager->IsAssetValid(element) && !manager->IsAssetMissing(element);
	const std::string name = present ? AssetValidityAndName(element).second : std::string("Null");
	const std::string popupId = GenerateLabelID("ARTSP");
	NameButton(name, present ? ValidColour : InvalidColour, ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x);
	AssetButtonClicks(popupId, element, false);
	bool cleared = false;
	bool changed = Widgets::AssetSearchPopup(popupId.c_str(), type, element, &cleared, "Search Assets", PopupSize);
	if (changed && cleared)
		element = UUID(0);
	UUID dropped = 0;
	if (AcceptReferencePayload("asset_payload", dropped) && IsAssetOfType(dropped, type))
	{
		element = dropped;
		changed = true;
	}
	if (changed)
		storage.SetValue(uint64_t(element), index);
	RemoveButton(index, removeIndex);
	ImGui::PopItemWidth();
	ImGui::NextColumn();
	return changed;
}

} // namespace Vorna::ImGuiEx
