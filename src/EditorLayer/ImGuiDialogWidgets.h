#pragma once

#include "EditorLayer/DialogWidgets.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

struct ImFont;

namespace Vorna {

// DialogWidgets drawn with Dear ImGui into the current window of the current context. Horizontal
// rows are ImGui groups under their id, each widget after the first on the same line. Main thread,
// inside an ImGui frame.
class ImGuiDialogWidgets : public DialogWidgets
{
public:
	// The ImGui layer's font of a name; null when it has none.
	using FontLookup = std::function<ImFont*(std::string_view name)>;

	// Unknown font names (or no lookup) keep the current font, so pushes and pops still pair.
	explicit ImGuiDialogWidgets(FontLookup fonts = {}) : m_Fonts(std::move(fonts)) {}

	void PushFont(std::string_view name) override;
	void PopFont() override;
	void Text(std::string_view text) override;
	void TextWrapped(std::string_view text) override;
	void Separator() override;
	void Spacing() override;
	void BeginHorizontal(std::string_view id) override;
	void EndHorizontal() override;
	bool Button(std::string_view label) override;
	void CloseCurrentPopup() override;

	// Whether the body asked to close since the last call; clears the request.
	bool TakeCloseRequest() { return std::exchange(m_CloseRequested, false); }

private:
	// Puts the next widget beside the previous one inside a horizontal row.
	void NextItem();

	FontLookup m_Fonts;
	std::vector<bool> m_RowHasItems; // one entry per open horizontal row
	bool m_CloseRequested = false;
};

} // namespace Vorna
