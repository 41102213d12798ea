#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

struct ImFont;

namespace Vorna::ImGuiEx {

// One font to load into the ImGui atlas.
struct FontConfiguration
{
	std::string FontName;              // registry key
	std::string FilePath;              // TrueType or OpenType file
	float Size = 16.0f;                // pixels
	const uint32_t* GlyphRanges = nullptr; // inclusive code-point pairs ending with 0; null: ImGui's default (U+0020..U+00FF)
	bool MergeWithLast = false;        // merge the glyphs into the font added last instead of making a new one
	uint32_t LoaderFlags = 0;          // ImFontConfig::FontLoaderFlags
	glm::vec2 GlyphOffset{ 0.0f };     // pixels, added to every glyph of this source
};

// The editor's named ImGui fonts. The atlas of the current ImGui context owns the fonts; the names
// are valid until the context goes (the ImGui layer clears them before it loads again). Thread that
// runs ImGui.
class Fonts
{
public:
	// Loads the font and registers it under its name; `isDefault` also makes it ImGui's default.
	// A name already taken is kept (warning, nothing loaded). A file that cannot be loaded is fatal.
	static void Add(const FontConfiguration& config, bool isDefault = false);
	// The registered font; an unregistered name is fatal.
	static ImFont* Get(const std::string& name);
	// Pushes the named font at the size it was loaded with, or the default font for an unknown name.
	static void PushFont(const std::string& name);
	static void PopFont();
	// Forgets every name; the atlas keeps its fonts.
	static void Clear();
	static bool Has(const std::string& name);
};

} // namespace Vorna::ImGuiEx

namespace Vorna {

// Loads the editor's font set from <engine root>/Resources/Fonts. The argument is not used: the
// sizes are fixed. A missing core file is fatal; a missing fallback file is skipped.
void LoadVornaFonts(float unused);
// The same from another folder laid out as Resources/Fonts.
void LoadVornaFontsFrom(const std::filesystem::path& fontsFolder);

} // namespace Vorna
