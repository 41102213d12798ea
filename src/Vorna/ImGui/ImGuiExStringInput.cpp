#include "Vorna/ImGui/ImGuiExStringInput.h"

namespace Vorna::ImGuiEx {

namespace {

struct StringField
{
	std::string* Text;
	ImGuiInputTextCallback Callback;
};

// ImGui asks for a larger buffer through the resize callback; the string's own storage is it.
// Other events go to the caller's callback.
int ResizeString(ImGuiInputTextCallbackData* data)
{
	auto* field = static_cast<StringField*>(data->UserData);
	if (data->EventFlag == ImGuiInputTextFlags_CallbackResize)
	{
		field->Text->resize(static_cast<size_t>(data->BufTextLen));
		data->Buf = field->Text->data();
		return 0;
	}
	return field->Callback ? field->Callback(data) : 0;
}

} // namespace

bool InputText(const char* label, std::string* text, ImGuiInputTextFlags flags, ImGuiInputTextCallback callback)
{
	StringField field { text, callback };
	return ImGui::InputText(label, text->data(), text->capacity() + 1, flags | ImGuiInputTextFlags_CallbackResize, ResizeString, &field);
}

bool InputTextMultiline(const char* label, std::string* text, const ImVec2& size, ImGuiInputTextFlags flags, ImGuiInputTextCallback callback)
{
	StringField field { text, callback };
	return ImGui::InputTextMultiline(label, text->data(), text->capacity() + 1, size, flags | ImGuiInputTextFlags_CallbackResize, ResizeString,
		&field);
}

} // namespace Vorna::ImGuiEx
