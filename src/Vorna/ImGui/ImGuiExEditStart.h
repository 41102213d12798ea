#pragma once

#include <imgui.h>

#include <cstring>
#include <type_traits>

namespace Vorna::ImGuiEx {

// Keeps a small value (up to 8 bytes) in the current window's state storage under `id`: the value a
// field had when its edit began, read back when the edit ends frames later.
template<typename T>
	requires std::is_trivially_copyable_v<T> && (sizeof(T) <= 2 * sizeof(int))
void StoreEditStart(ImGuiID id, const T& value)
{
	int words[2] = {};
	std::memcpy(words, &value, sizeof(T));
	ImGuiStorage* storage = ImGui::GetStateStorage();
	storage->SetInt(id, words[0]);
	storage->SetInt(id + 1, words[1]);
}

// The value StoreEditStart kept under `id` (zero bytes when nothing was kept).
template<typename T>
	requires std::is_trivially_copyable_v<T> && (sizeof(T) <= 2 * sizeof(int))
T LoadEditStart(ImGuiID id)
{
	ImGuiStorage* storage = ImGui::GetStateStorage();
	int words[2] = { storage->GetInt(id), storage->GetInt(id + 1) };
	T value;
	std::memcpy(&value, words, sizeof(T));
	return value;
}

} // namespace Vorna::ImGuiEx
