#include "Vorna/ImGui/ImGuiExFieldValue.h"

#include "Vorna/Editor/CopyPropertyState.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/ImGui/ImGuiExPropertySliders.h"
#include "Vorna/ImGui/ImGuiExReferenceRows.h"
#include "Vorna/ImGui/ImGuiExStringInput.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"
#include "Vorna/Script/ScriptMetadata.h"
#include "Vorna/Script/ScriptStorage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Vorna::ImGuiEx {

namespace {

// The editor attributes that bound number and vector rows.
struct Range
{
	float Min = 0.0f; // both 0: unbounded
	float Max = 0.0f;
	bool Slider = false;
};

Range RangeOf(const FieldMetadata* metadata)
{
	if (!metadata || !metadata->ClampRange)
		return {};
	return { metadata->ClampRange->first, metadata->ClampRange->second, metadata->IsSlider };
}

// A float bound as an integer of T, toward zero. The open side of a one-sided range is stored as
// FLT_MAX, which no integer type holds: bounds beyond T's range become T's limits.
template<typename T>
T IntegerBound(float bound)
{
	if (std::isnan(bound))
		return T(0);
	if (double(bound) >= double(std::numeric_limits<T>::max()))
		return std::numeric_limits<T>::max();
	if (double(bound) <= double(std::numeric_limits<T>::lowest()))
		return std::numeric_limits<T>::lowest();
	return T(bound);
}

std::string BitmaskPreview(int32_t value, const std::vector<std::string>& labels)
{
	std::string preview;
	for (size_t i = 0; i < labels.size(); ++i)
	{
		if ((uint32_t(value) >> (i % 32)) & 1u)
			preview += (preview.empty() ? "" : ", ") + labels[i];
	}
	return preview.empty() ? std::string("(none)") : preview;
}

// The row frame of the widgets without a property row of their own: label, value cell, widget,
// separator line.
template<typename Widget>
bool CustomRow(const char* label, Widget widget)
{
	DrawPropertyLabel(label, nullptr);
	BeginPropertyValue();
	const bool changed = widget();
	ImGui::PopItemWidth();
	ImGui::NextColumn();
	Draw::Underline(false, 0.0f, -1.0f, 1.0f);
	return changed;
}

template<typename T>
bool IntegerRow(const char* label, FieldStorage& storage, const Range& range)
{
	T value = storage.GetValue<T>();
	if (!Property<T>(label, value, IntegerBound<T>(range.Min), IntegerBound<T>(range.Max), "", false))
		return false;
	storage.SetValue(value);
	return true;
}

bool DropdownRow(const char* label, FieldStorage& storage, const std::vector<std::string>& labels)
{
	const int32_t last = int32_t(labels.size()) - 1;
	int index = std::clamp(storage.GetValue<int32_t>(), 0, last);
	std::vector<const char*> items;
	items.reserve(labels.size());
	for (const std::string& text : labels)
		items.push_back(text.c_str());
	return CustomRow(label, [&] {
		if (!ImGui::Combo(GenerateID(), &index, items.data(), int(items.size())))
			return false;
		storage.SetValue(int32_t(index));
		return true;
	});
}

bool BitmaskRow(const char* label, FieldStorage& storage, const std::vector<std::string>& labels)
{
	int32_t value = storage.GetValue<int32_t>();
	const std::string preview = BitmaskPreview(value, labels);
	return CustomRow(label, [&] {
		if (!ImGui::BeginCombo(GenerateID(), preview.c_str()))
			return false;
		bool changed = false;
		for (size_t i = 0; i < labels.size(); ++i)
		{
			const uint32_t bit = 1u << (i % 32);
			bool set = (uint32_t(value) & bit) != 0;
			if (ImGui::Checkbox(labels[i].c_str(), &set))
			{
				value = int32_t(set ? uint32_t(value) | bit : uint32_t(value) & ~bit);
				storage.SetValue(value);
				changed = true;
			}
		}
		ImGui::EndCombo();
		return changed;
	});
}

bool Int32Row(const char* label, FieldStorage& storage, const FieldMetadata* metadata, const Range& range)
{
	if (metadata && !metadata->DropdownLabels.empty())
		return DropdownRow(label, storage, metadata->DropdownLabels);
	if (metadata && !metadata->BitmaskLabels.empty())
		return BitmaskRow(label, storage, metadata->BitmaskLabels);
	if (!range.Slider)
		return IntegerRow<int32_t>(label, storage, range);
	int value = storage.GetValue<int32_t>();
	if (!PropertySlider<int>(label, value, IntegerBound<int>(range.Min), IntegerBound<int>(range.Max), "", false))
		return false;
	storage.SetValue(int32_t(value));
	return true;
}

template<typename T>
bool FloatRow(const char* label, FieldStorage& storage, const Range& range)
{
	T value = storage.GetValue<T>();
	const bool changed = range.Slider ? PropertySlider<T>(label, value, T(range.Min), T(range.Max), "", false)
									  : Property(label, value, 0.1f, T(range.Min), T(range.Max), "", false);
	if (changed)
		storage.SetValue(value);
	return changed;
}

template<typename Vector>
bool ColourRow(const char* label, FieldStorage& storage, const FieldMetadata& metadata)
{
	Vector value = storage.GetValue<Vector>();
	ImGuiColorEditFlags flags = metadata.ColorHDR ? (ImGuiColorEditFlags_Float | ImGuiColorEditFlags_HDR) : 0;
	return CustomRow(label, [&] {
		bool changed = false;
		if constexpr (Vector::length() == 3)
			changed = ImGui::ColorEdit3(GenerateID(), &value.x, flags);
		else
			changed = ImGui::ColorEdit4(GenerateID(), &value.x, flags | (metadata.ColorAlpha ? 0 : ImGuiColorEditFlags_NoAlpha));
		if (changed)
			storage.SetValue(value);
		return changed;
	});
}

template<typename Vector>
bool VectorRow(const char* label, FieldStorage& storage, const FieldMetadata* metadata, const Range& range)
{
	if constexpr (Vector::length() > 2)
		if (metadata && metadata->ColorPreview)
			return ColourRow<Vector>(label, storage, *metadata);
	Vector value = storage.GetValue<Vector>();
	const bool changed = range.Slider ? PropertySlider(label, value, range.Min, range.Max, "", false)
									  : Property(label, value, 0.1f, range.Min, range.Max, "", false);
	if (changed)
		storage.SetValue(value);
	return changed;
}

bool ToggleRow(const char* label, FieldStorage& storage, const FieldMetadata& metadata)
{
	bool value = storage.GetValue<bool>();
	const std::string text = value ? *metadata.ToggleOnLabel : metadata.ToggleOffLabel.value_or("Disabled");
	const ImU32 button = value ? IM_COL32(236, 158, 36, 255) : IM_COL32(26, 26, 26, 255);
	ImGui::PushStyleColor(ImGuiCol_Button, button);
	ImGui::PushStyleColor(ImGuiCol_ButtonHovered, value ? IM_COL32(255, 200, 100, 255) : IM_COL32(47, 47, 47, 255));
	ImGui::PushStyleColor(ImGuiCol_ButtonActive, button);
	ImGui::PushStyleColor(ImGuiCol_Text, value ? IM_COL32(15, 15, 15, 255) : IM_COL32(192, 192, 192, 255));
	const bool changed = CustomRow(label, [&] {
		if (!ImGui::Button(GenerateLabelID(text), ImVec2(-1.0f, 0.0f)))
			return false;
		storage.SetValue(!value);
		return true;
	});
	ImGui::PopStyleColor(4);
	return changed;
}

bool TextRow(const char* label, FieldStorage& storage, const FieldMetadata* metadata)
{
	std::string text = storage.GetValue<std::string>();
	bool changed = false;
	if (metadata && metadata->MultilineRows >= 1)
	{
		// The text grows with what is typed: the std::string is the edit buffer.
		const float height = float(metadata->MultilineRows) * (ImGui::GetTextLineHeight() + 2.0f * ImGui::GetStyle().FramePadding.y);
		changed = CustomRow(label, [&] { return InputTextMultiline(GenerateID(), &text, ImVec2(-FLT_MIN, height)); });
	}
	else
		changed = Property(label, text, "", false);
	if (changed)
	{
		text.resize(std::min(text.size(), text.find('\0')));
		storage.SetValue(text);
	}
	return changed;
}

bool ValueRow(const Ref<Scene>& scene, const char* label, FieldStorage& storage, const FieldMetadata* metadata)
{
	const Range range = RangeOf(metadata);
	switch (storage.Type)
	{
		case DataType::SByte: return IntegerRow<int8_t>(label, storage, range);
		case DataType::Byte: return IntegerRow<uint8_t>(label, storage, range);
		case DataType::Short: return IntegerRow<int16_t>(label, storage, range);
		case DataType::UShort: return IntegerRow<uint16_t>(label, storage, range);
		case DataType::Int: return Int32Row(label, storage, metadata, range);
		case DataType::UInt: return IntegerRow<uint32_t>(label, storage, range);
		case DataType::Long: return IntegerRow<int64_t>(label, storage, range);
		case DataType::ULong: return IntegerRow<uint64_t>(label, storage, range);
		case DataType::Float: return FloatRow<float>(label, storage, range);
		case DataType::Double: return FloatRow<double>(label, storage, range);
		case DataType::Vector2: return VectorRow<glm::vec2>(label, storage, metadata, range);
		case DataType::Vector3: return VectorRow<glm::vec3>(label, storage, metadata, range);
		case DataType::Vector4: return VectorRow<glm::vec4>(label, storage, metadata, range);
		case DataType::Bool:
		{
			if (metadata && metadata->ToggleOnLabel)
				return ToggleRow(label, storage, *metadata);
			bool value = storage.GetValue<bool>();
			if (!Property(label, value, "", false))
				return false;
			storage.SetValue(value);
			return true;
		}
		case DataType::String: return TextRow(label, storage, metadata);
		case DataType::Entity: return PropertyEntityReference(scene, label, storage);
		case DataType::Prefab: return PropertyAssetReference(scene, label, storage, AssetType::Prefab);
		case DataType::Mesh: return PropertyAssetReference(scene, label, storage, AssetType::Mesh);
		case DataType::StaticMesh: return PropertyAssetReference(scene, label, storage, AssetType::StaticMesh);
		case DataType::Material: return PropertyAssetReference(scene, label, storage, AssetType::Material);
		case DataType::Texture2D: return PropertyAssetReference(scene, label, storage, AssetType::Texture);
		case DataType::Scene: return PropertyAssetReference(scene, label, storage, AssetType::Scene);
	}
	return false;
}

} // namespace

std::string ChoicePreview(int32_t value, const FieldMetadata& metadata)
{
	if (!metadata.DropdownLabels.empty())
		return metadata.DropdownLabels[size_t(std::clamp(value, 0, int32_t(metadata.DropdownLabels.size()) - 1))];
	if (!metadata.BitmaskLabels.empty())
		return BitmaskPreview(value, metadata.BitmaskLabels);
	return {};
}

bool DrawFieldValue(const Ref<Scene>& scene, std::string_view label, FieldStorage& storage, const FieldMetadata* metadata)
{
	if (uint32_t(storage.Type) > uint32_t(DataType::Scene))
		return false;
	ImGui::PushID(label.data());
	std::vector<std::byte> before = storage.CurrentBytes();
	const bool changed = ValueRow(scene, label.data(), storage, metadata);
	ImGui::PopID();
	if (changed)
		EditorStack::Get().Emplace<CopyPropertyState<FieldStorage>>(&storage, std::move(before));
	return changed;
}

} // namespace Vorna::ImGuiEx
