#include "Vorna/ImGui/ImGuiExStringInput.h"

namespace Vorna::ImGuiEx {

namespace {

// ImGui asks for a larger buffer through the resize callback; the string's own storage is it.
int ResizeString(ImGuiInputTextCallbackData* data)
{
	if (data->EventFlag == ImGuiInputTextFlags_CallbackResize)
	{
		auto* text = static_cast<std::string*>(data->UserData);
		text->resize(static_cast<size_t>(data->BufTextLen));
		data->Buf = text->data();
	}
	return 0;
}

} // namespace

bool InputText(const char* label, std::string* text, ImGuiInputTextFlags flags)
{
	return ImGui::InputText(label, text->data(), text->capacity() + 1, flags | ImGuiInputTextFlags_CallbackResize, ResizeString, text);
}

bool InputTextMultiline(const char* label, std::string* text, const ImVec2& size, ImGuiInputTextFlags flags)
{
	return ImGui::InputTextMultiline(label, text->data(), text->capacity() + 1, size, flags | ImGuiInputTextFlags_CallbackResize, ResizeString, text);
}

} // namespace Vorna::ImGuiEx
