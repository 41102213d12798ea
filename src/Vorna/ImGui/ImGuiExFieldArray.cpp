#include "Vorna/ImGui/ImGuiExFieldValue.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/CopyPropertyState.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExMessageBox.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/ImGui/ImGuiExPropertySliders.h"
#include "Vorna/ImGui/ImGuiExReferenceRows.h"
#include "Vorna/ImGui/ImGuiExStringInput.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"
#include "Vorna/Script/ScriptStorage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace Vorna::ImGuiEx {

namespace {

// The elements of one frame, read once: a bound field's live array is fetched for the whole frame,
// not per element.
class ElementReader
{
public:
	explicit ElementReader(const FieldStorage& storage)
		: m_Bytes(storage.CurrentBytes()), m_ElementSize(GetDataTypeSize(storage.Type))
	{
		if (storage.Type == DataType::String)
			m_Texts = SplitTexts(m_Bytes);
	}

	// Element i, or a zero T past the end (a live array shorter than the buffer).
	template<typename T>
	T Get(uint64_t index) const
	{
		T value {};
		if (m_ElementSize >= sizeof(T) && (index + 1) * m_ElementSize <= m_Bytes.size())
			std::memcpy(&value, m_Bytes.data() + index * m_ElementSize, sizeof(T));
		return value;
	}
	bool GetBool(uint64_t index) const { return Get<uint32_t>(index) != 0; }
	std::string GetText(uint64_t index) const { return index < m_Texts.size() ? m_Texts[index] : std::string(); }

private:
	std::vector<std::byte> m_Bytes;
	std::vector<std::string> m_Texts;
	uint64_t m_ElementSize;
};

template<typename T>
constexpr ImGuiDataType DataTypeOf()
{
	if constexpr (std::is_same_v<T, int8_t>) return ImGuiDataType_S8;
	else if constexpr (std::is_same_v<T, uint8_t>) return ImGuiDataType_U8;
	else if constexpr (std::is_same_v<T, int16_t>) return ImGuiDataType_S16;
	else if constexpr (std::is_same_v<T, uint16_t>) return ImGuiDataType_U16;
	else if constexpr (std::is_same_v<T, int32_t>) return ImGuiDataType_S32;
	else if constexpr (std::is_same_v<T, uint32_t>) return ImGuiDataType_U32;
	else if constexpr (std::is_same_v<T, int64_t>) return ImGuiDataType_S64;
	else if constexpr (std::is_same_v<T, uint64_t>) return ImGuiDataType_U64;
	else if constexpr (std::is_same_v<T, double>) return ImGuiDataType_Double;
	else return ImGuiDataType_Float;
}

void ElementLabelCell(const char* label)
{
	ShiftCursor(10.0f, 9.0f);
	ImGui::TextUnformatted(label);
	BeginPropertyValue();
	const ImGuiStyle& style = ImGui::GetStyle();
	ImGui::SetNextItemWidth(std::max(1.0f, ImGui::CalcItemWidth() - (ImGui::GetFrameHeight() + style.ItemInnerSpacing.x)));
}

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

void EndElementRow()
{
	ImGui::PopItemWidth();
	ImGui::NextColumn();
	Draw::Underline(false, 0.0f, -1.0f, 1.0f);
}

// A number or vector element: a drag in the type's own format, then "x". True when edited.
template<typename T>
bool ValueElement(const char* label, FieldStorage& storage, const ElementReader& elements, uint64_t index, int64_t& removeIndex)
{
	T value = elements.Get<T>(index);
	ElementLabelCell(label);
	bool changed = false;
	if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>)
	{
		changed = ImGui::DragScalarN(GenerateID(), ImGuiDataType_Float, &value.x, T::length(), 1.0f, nullptr, nullptr, "%.3f", 0);
		DrawItemActivityOutline(OutlineFlags_All, AccentColour, ImGui::GetStyle().FrameRounding);
	}
	else
	{
		// Integers keep ImGui's format of their own width; "%d" would misread 64-bit values.
		const char* format = std::is_same_v<T, float> ? "%.3f" : std::is_same_v<T, double> ? "%.6f" : nullptr;
		changed = DragScalar(GenerateID(), DataTypeOf<T>(), &value, 1.0f, nullptr, nullptr, format, 0);
	}
	if (changed)
		storage.SetValue(value, index);
	RemoveButton(index, removeIndex);
	EndElementRow();
	return changed;
}

bool TextElement(const char* label, FieldStorage& storage, const ElementReader& elements, uint64_t index, int64_t& removeIndex)
{
	std::string text = elements.GetText(index);
	ElementLabelCell(label);
	const bool changed = InputText(GenerateID(), &text);
	if (changed)
		storage.SetValue(text, index);
	RemoveButton(index, removeIndex);
	EndElementRow();
	return changed;
}

struct ElementResult
{
	bool Edited = false;   // the storage changed
	bool Reported = false; // the change is one the caller hears about (a Boolean element)
};

ElementResult ElementRow(const Ref<Scene>& scene, const char* label, FieldStorage& storage, const ElementReader& elements, uint64_t index,
	int64_t& removeIndex)
{
	const auto edited = [](bool changed) { return ElementResult { changed, false }; };
	const auto assetRow = [&](AssetType type) {
		UUID element = UUID(elements.Get<uint64_t>(index));
		return edited(PropertyAssetReferenceArray(label, element, type, storage, index, removeIndex));
	};
	switch (storage.Type)
	{
		case DataType::SByte: return edited(ValueElement<int8_t>(label, storage, elements, index, removeIndex));
		case DataType::Byte: return edited(ValueElement<uint8_t>(label, storage, elements, index, removeIndex));
		case DataType::Short: return edited(ValueElement<int16_t>(label, storage, elements, index, removeIndex));
		case DataType::UShort: return edited(ValueElement<uint16_t>(label, storage, elements, index, removeIndex));
		case DataType::Int: return edited(ValueElement<int32_t>(label, storage, elements, index, removeIndex));
		case DataType::UInt: return edited(ValueElement<uint32_t>(label, storage, elements, index, removeIndex));
		case DataType::Long: return edited(ValueElement<int64_t>(label, storage, elements, index, removeIndex));
		case DataType::ULong: return edited(ValueElement<uint64_t>(label, storage, elements, index, removeIndex));
		case DataType::Float: return edited(ValueElement<float>(label, storage, elements, index, removeIndex));
		case DataType::Double: return edited(ValueElement<double>(label, storage, elements, index, removeIndex));
		case DataType::Vector2: return edited(ValueElement<glm::vec2>(label, storage, elements, index, removeIndex));
		case DataType::Vector3: return edited(ValueElement<glm::vec3>(label, storage, elements, index, removeIndex));
		case DataType::Vector4: return edited(ValueElement<glm::vec4>(label, storage, elements, index, removeIndex));
		case DataType::Bool:
		{
			bool value = elements.GetBool(index);
			if (!Property(label, value, "", false))
				return {};
			storage.SetValue(value, index);
			return { true, true };
		}
		case DataType::String: return edited(TextElement(label, storage, elements, index, removeIndex));
		case DataType::Entity:
		{
			UUID element = UUID(elements.Get<uint64_t>(index));
			return edited(PropertyEntityReferenceArray(label, element, scene, storage, index, removeIndex));
		}
		case DataType::Prefab: return assetRow(AssetType::Prefab);
		case DataType::Mesh: return assetRow(AssetType::Mesh);
		case DataType::StaticMesh: return assetRow(AssetType::StaticMesh);
		case DataType::Material: return assetRow(AssetType::Material);
		case DataType::Texture2D: return assetRow(AssetType::Texture);
		case DataType::Scene: return assetRow(AssetType::Scene);
	}
	return {};
}

void RefuseLength(int32_t length)
{
	VN_CORE_WARN_TAG("ImGui", "An array of {} elements was refused; at most {} are allowed", length, MaxArrayLength);
	ShowMessageBox("Array too long", [length] {
		ImGui::Text("An array can hold at most %d elements; %d were asked for.", MaxArrayLength, length);
		if (ImGui::Button("OK", ImVec2(120.0f, 0.0f)))
			ImGui::CloseCurrentPopup();
	});
}

// The Length row; true when the array was resized.
bool LengthRow(FieldStorage& storage)
{
	int32_t length = int32_t(std::min<uint64_t>(storage.GetLength(), uint64_t(MaxArrayLength)));
	// Applied when confirmed, so the digits of a long length are not each allocated on the way.
	if (!PropertyInput("Length", length, 1, 1, ImGuiInputTextFlags_EnterReturnsTrue, "", false))
		return false;
	length = std::max(length, 0);
	if (length > MaxArrayLength)
	{
		RefuseLength(length);
		return false;
	}
	storage.Resize(uint64_t(length));
	return true;
}

} // namespace

bool DrawFieldArray(const Ref<Scene>& scene, std::string_view name, FieldStorage& storage, const FieldMetadata*)
{
	const std::string scopeID = fmt::format("{}FieldArray", name);
	ImGui::PushID(scopeID.c_str());
	std::vector<std::byte> before = storage.CurrentBytes();

	ShiftCursor(10.0f, 9.0f);
	ImGui::TextUnformatted(name.data(), name.data() + name.size());
	ImGui::NextColumn();
	ImGui::NextColumn();

	bool result = LengthRow(storage);
	bool edited = result;
	ShiftCursorY(5.0f);

	int64_t removeIndex = -1;
	if (uint32_t(storage.Type) <= uint32_t(DataType::Scene))
	{
		const ElementReader elements(storage);
		const uint64_t length = storage.GetLength();
		for (uint64_t i = 0; i < length; ++i)
		{
			const std::string elementID = fmt::format("[{0}]{1}-{0}", i, scopeID);
			const std::string label = fmt::format("[{}]", i);
			ImGui::PushID(elementID.c_str());
			const ElementResult element = ElementRow(scene, label.c_str(), storage, elements, i, removeIndex);
			ImGui::PopID();
			edited |= element.Edited;
			result |= element.Reported;
		}
	}
	ImGui::PopID();

	if (removeIndex != -1 && storage.RemoveAt(uint64_t(removeIndex)))
		result = edited = true;
	if (edited)
		EditorStack::Get().Emplace<CopyPropertyState<FieldStorage>>(&storage, std::move(before));
	return result;
}

} // namespace Vorna::ImGuiEx
