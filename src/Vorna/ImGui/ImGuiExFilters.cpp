#include "Vorna/ImGui/ImGuiExFilters.h"

#include <imgui.h>

#include <algorithm>

namespace Vorna::ImGuiEx::Filters {

bool IsAllowedFilenameChar(unsigned int codePoint)
{
	if (codePoint < 0x20 || codePoint == 0x7F)
		return false;
	constexpr std::string_view forbidden = "\"*/:<>?\\|";
	return codePoint > 0x7F || forbidden.find(static_cast<char>(codePoint)) == std::string_view::npos;
}

int FilenameCharFilter(ImGuiInputTextCallbackData* data)
{
	if (data->EventFlag != ImGuiInputTextFlags_CallbackCharFilter)
		return 0;
	return IsAllowedFilenameChar(data->EventChar) ? 0 : 1;
}

bool IsAllowedIdentifierChar(unsigned int codePoint)
{
	return (codePoint >= '0' && codePoint <= '9') || (codePoint >= 'A' && codePoint <= 'Z') || (codePoint >= 'a' && codePoint <= 'z')
		|| codePoint == '_';
}

int IdentifierCharFilter(ImGuiInputTextCallbackData* data)
{
	if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter)
		return IsAllowedIdentifierChar(data->EventChar) ? 0 : 1;
	if (data->EventFlag == ImGuiInputTextFlags_CallbackAlways && data->BufTextLen > 0 && data->Buf[0] >= '0' && data->Buf[0] <= '9')
		data->InsertChars(0, "_");
	return 0;
}

bool ValidateFileName(std::string_view name)
{
	if (name.empty() || name == "." || name == ".." || name.front() == '-' || name.back() == '.' || name.back() == ' ')
		return false;
	// Bytes of UTF-8 sequences are all 0x80 or above, which the filter allows.
	return std::ranges::all_of(name, [](char c) { return IsAllowedFilenameChar(static_cast<unsigned char>(c)); });
}

} // namespace Vorna::ImGuiEx::Filters
