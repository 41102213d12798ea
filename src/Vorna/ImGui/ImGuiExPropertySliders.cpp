#include "Vorna/ImGui/ImGuiExPropertySliders.h"

#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExEditStart.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"
#include "Vorna/ImGui/ImGuiExUndo.h"

#include <algorithm>

namespace Vorna::ImGuiEx {

namespace {

enum SliderMode : int
{
	SliderMode_Slider = 0,
	SliderMode_TypingRequested = 1,
	SliderMode_Typing = 2,
};

void Outline()
{
	DrawItemActivityOutline(OutlineFlags_All, AccentColour, ImGui::GetStyle().FrameRounding);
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

template<typename T>
const char* SliderFormat()
{
	return std::is_same_v<T, int> ? "%d" : "%.3f";
}

// Where a row keeps the value its edit started from: one slot per label in the id path.
ImGuiID EditStartID(const char* label)
{
	ImGui::PushID(label);
	const ImGuiID id = ImGui::GetID("##PE_EditStart");
	ImGui::PopID();
	return id;
}

template<typename Vector, int N>
bool VectorSliderRow(const char* label, Vector& value, float min, float max, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const Vector before = value;
	const bool changed = ImGui::SliderScalarN(GenerateID(), ImGuiDataType_Float, &value.x, N, &min, &max, "%.3f");
	Outline();
	if (changed && recordUndo)
		RecordActivationEdit(value, before);
	EndPropertyRow();
	return changed;
}

} // namespace

template<typename T>
	requires std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>
bool PropertySlider(const char* label, T& value, T min, T max, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const T before = value;
	ImGuiStorage* storage = ImGui::GetStateStorage();
	const ImGuiID modeID = ImGui::GetID(label);
	const ImGuiID typingStartID = EditStartID(label);
	const int mode = storage->GetInt(modeID, SliderMode_Slider);

	bool changed = false;
	T recordFrom = before;
	if (mode == SliderMode_Slider)
	{
		changed = ImGui::SliderScalar(GenerateID(), DataTypeOf<T>(), &value, &min, &max, SliderFormat<T>());
		Outline();
		if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
			storage->SetInt(modeID, SliderMode_TypingRequested);
	}
	else
	{
		if (mode == SliderMode_TypingRequested)
		{
			ImGui::SetKeyboardFocusHere();
			storage->SetInt(modeID, SliderMode_Typing);
			StoreEditStart(typingStartID, value);
		}
		const T noStep = 0;
		ImGui::InputScalar(GenerateID(), DataTypeOf<T>(), &value, &noStep, nullptr, SliderFormat<T>(), ImGuiInputTextFlags_AutoSelectAll);
		Outline();
		// The field takes focus one frame after the request; only then can it be left.
		if (mode == SliderMode_Typing && ImGui::IsItemDeactivated())
		{
			// The typed value counts once the field is left; it is compared with the value from
			// before typing, since typing already wrote the intermediate values.
			value = std::clamp(value, min, max);
			storage->SetInt(modeID, SliderMode_Slider);
			recordFrom = LoadEditStart<T>(typingStartID);
			changed = value != recordFrom;
		}
	}
	if (changed && recordUndo)
		RecordActivationEdit(value, recordFrom);
	EndPropertyRow();
	return changed;
}

template bool PropertySlider<int>(const char*, int&, int, int, const char*, bool);
template bool PropertySlider<float>(const char*, float&, float, float, const char*, bool);
template bool PropertySlider<double>(const char*, double&, double, double, const char*, bool);

bool PropertySlider(const char* label, glm::vec2& value, float min, float max, const char* helpText, bool recordUndo)
{
	return VectorSliderRow<glm::vec2, 2>(label, value, min, max, helpText, recordUndo);
}

bool PropertySlider(const char* label, glm::vec3& value, float min, float max, const char* helpText, bool recordUndo)
{
	return VectorSliderRow<glm::vec3, 3>(label, value, min, max, helpText, recordUndo);
}

bool PropertySlider(const char* label, glm::vec4& value, float min, float max, const char* helpText, bool recordUndo)
{
	return VectorSliderRow<glm::vec4, 4>(label, value, min, max, helpText, recordUndo);
}

template<typename T>
	requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
bool PropertyInput(const char* label, T& value, T step, T stepFast, ImGuiInputTextFlags inputTextFlags, const char* helpText, bool recordUndo)
{
	DrawPropertyLabel(label, helpText);
	BeginPropertyValue();
	const T before = value;
	const bool confirmOnly = (inputTextFlags & ImGuiInputTextFlags_EnterReturnsTrue) != 0;
	const char* id = GenerateID();
	const ImGuiID editStartID = EditStartID(label);
	const bool fieldChanged = ImGui::InputScalar(id, DataTypeOf<T>(), &value, &step, &stepFast, nullptr,
		inputTextFlags & ~ImGuiInputTextFlags_EnterReturnsTrue);
	if (ImGui::IsItemActivated())
		StoreEditStart(editStartID, before);

	bool changed = fieldChanged;
	T recordFrom = before;
	if (confirmOnly)
	{
		// Typing writes each keystroke's value; the edit is reported once, when it is confirmed,
		// against the value from before it.
		changed = false;
		if (ImGui::IsItemDeactivatedAfterEdit())
		{
			recordFrom = LoadEditStart<T>(editStartID);
			changed = value != recordFrom;
		}
	}
	Outline();
	if (changed && recordUndo)
		RecordActivationEdit(value, recordFrom);
	EndPropertyRow();
	return changed;
}

template bool PropertyInput<signed char>(const char*, signed char&, signed char, signed char, ImGuiInputTextFlags, const char*, bool);
template bool PropertyInput<short>(const char*, short&, short, short, ImGuiInputTextFlags, const char*, bool);
template bool PropertyInput<int>(const char*, int&, int, int, ImGuiInputTextFlags, const char*, bool);
template bool PropertyInput<long>(const char*, long&, long, long, ImGuiInputTextFlags, const char*, bool);
template bool PropertyInput<long long>(const char*, long long&, long long, long long, ImGuiInputTextFlags, const char*, bool);
template bool PropertyInput<unsigned char>(const char*, unsigned char&, unsigned char, unsigned char, ImGuiInputTextFlags, const char*, bool);
template bool PropertyInput<unsigned short>(const char*, unsigned short&, unsigned short, unsigned short, ImGuiInputTextFlags, const char*, bool);
template bool PropertyInput<unsigned int>(const char*, unsigned int&, unsigned int, unsigned int, ImGuiInputTextFlags, const char*, bool);
template bool PropertyInput<unsigned long>(const char*, unsigned long&, unsigned long, unsigned long, ImGuiInputTextFlags, const char*, bool);
template bool PropertyInput<unsigned long long>(const char*, unsigned long long&, unsigned long long, unsigned long long, ImGuiInputTextFlags, const char*, bool);

} // namespace Vorna::ImGuiEx
