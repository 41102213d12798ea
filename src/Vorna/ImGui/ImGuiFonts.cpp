#include "Vorna/ImGui/ImGuiFonts.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/FileSystem.h"

#include <imgui.h>

#include <array>
#include <map>
#include <unordered_map>
#include <vector>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorUI";

// ImWchar is 16 bits in the ImGui build we link, so ranges are narrowed: a range starting above
// U+FFFF cannot be expressed and is left out, one reaching past it ends at U+FFFF.
std::vector<ImWchar> NarrowRanges(const uint32_t* ranges)
{
	std::vector<ImWchar> narrowed;
	for (const uint32_t* range = ranges; range[0] != 0; range += 2)
	{
		if (range[0] > IM_UNICODE_CODEPOINT_MAX)
			continue;
		narrowed.push_back(ImWchar(range[0]));
		narrowed.push_back(ImWchar(std::min<uint32_t>(range[1], IM_UNICODE_CODEPOINT_MAX)));
	}
	narrowed.push_back(0);
	return narrowed;
}

// ImGui reads a source's ranges while it builds glyphs, long after AddFontFromFileTTF returns, so the
// narrowed copies live as long as the program. They are keyed by content, not by address: a
// caller's list may be a temporary whose address a different list reuses later.
const ImWchar* PersistentRanges(const uint32_t* ranges)
{
	if (!ranges)
		return nullptr;
	std::vector<uint32_t> key;
	for (const uint32_t* value = ranges; *value != 0; ++value)
		key.push_back(*value);
	static std::map<std::vector<uint32_t>, std::vector<ImWchar>> s_Narrowed;
	auto [it, inserted] = s_Narrowed.try_emplace(std::move(key));
	if (inserted)
		it->second = NarrowRanges(ranges);
	return it->second.data();
}

} // namespace

namespace ImGuiEx {

static std::unordered_map<std::string, ImFont*> s_Fonts;

void Fonts::Add(const FontConfiguration& config, bool isDefault)
{
	if (s_Fonts.contains(config.FontName))
	{
		VN_CORE_WARN_TAG(LogTag, "Tried to add font with name '{0}' but that name is already taken!", config.FontName);
		return;
	}

	ImFontConfig imguiConfig;
	imguiConfig.MergeMode = config.MergeWithLast;
	imguiConfig.FontLoaderFlags = config.LoaderFlags;
	imguiConfig.GlyphOffset = ImVec2(config.GlyphOffset.x, config.GlyphOffset.y);
	// ImGui asserts on a file it cannot open; a missing file is our failure to report.
	std::error_code error;
	ImFont* font = nullptr;
	ImGuiIO& io = ImGui::GetIO();
	if (std::filesystem::is_regular_file(config.FilePath, error))
		font = io.Fonts->AddFontFromFileTTF(config.FilePath.c_str(), config.Size, &imguiConfig, PersistentRanges(config.GlyphRanges));
	VN_CORE_VERIFY(font, "Failed to load font file!");

	s_Fonts[config.FontName] = font;
	if (isDefault)
		io.FontDefault = font;
}

ImFont* Fonts::Get(const std::string& name)
{
	auto it = s_Fonts.find(name);
	VN_CORE_VERIFY(it != s_Fonts.end(), "Failed to find font with that name!");
	return it->second;
}

void Fonts::PushFont(const std::string& name)
{
	auto it = s_Fonts.find(name);
	ImFont* font = it != s_Fonts.end() ? it->second : ImGui::GetIO().FontDefault;
	if (font)
		ImGui::PushFont(font, font->LegacySize);
	else
		ImGui::PushFont(nullptr, 0.0f);
}

void Fonts::PopFont()
{
	ImGui::PopFont();
}

void Fonts::Clear()
{
	s_Fonts.clear();
}

bool Fonts::Has(const std::string& name)
{
	return s_Fonts.contains(name);
}

} // namespace ImGuiEx

namespace {

constexpr uint32_t IconRanges[] = { 0xF000, 0xF307, 0 };
constexpr uint32_t BasicMultilingualPlane[] = { 0x0020, 0xFFFF, 0 };
constexpr uint32_t EmojiRanges[] = { 0x2600, 0x26FF, 0x2700, 0x27BF, 0xFE00, 0xFE0F, 0x1F300, 0x1F9FF, 0x1F600, 0x1F64F, 0x1F680, 0x1F6FF, 0 };

struct FontRow
{
	const char* Name; // null: a fallback merged straight into the font added last, when the file exists
	const char* File; // relative to the fonts folder
	float Size;
	const uint32_t* Ranges;
	bool Merge;
	bool Default;
};

// The order matters: merging always goes into the font added last.
constexpr std::array<FontRow, 15> FontSet = { {
	{ "Bold", "Roboto/Roboto-Bold.ttf", 18.0f, nullptr, false, false },
	{ "Large", "Roboto/Roboto-Regular.ttf", 24.0f, nullptr, false, false },
	{ "Default", "Roboto/Roboto-SemiMedium.ttf", 15.0f, nullptr, false, true },
	{ "FontAwesome", "FontAwesome/fontawesome-webfont.ttf", 16.0f, IconRanges, true, false },
	{ nullptr, "Fallback/DejaVuSans.ttf", 15.0f, BasicMultilingualPlane, true, false },
	{ nullptr, "Fallback/NotoEmoji-Regular.ttf", 10.5f, EmojiRanges, true, false },
	{ "Medium", "Roboto/Roboto-SemiMedium.ttf", 18.0f, nullptr, false, false },
	{ "Small", "Roboto/Roboto-SemiMedium.ttf", 12.0f, nullptr, false, false },
	{ "ExtraSmall", "Roboto/Roboto-SemiMedium.ttf", 10.0f, nullptr, false, false },
	{ "BoldTitle", "Roboto/Roboto-Bold.ttf", 16.0f, nullptr, false, false },
	{ "Italic", "Roboto/Roboto-Italic.ttf", 15.0f, nullptr, false, false },
	{ "SplashTitle", "Roboto/Roboto-Bold.ttf", 56.0f, nullptr, false, false },
	{ "SplashSubtitle", "Roboto/Roboto-SemiMedium.ttf", 32.0f, nullptr, false, false },
	{ "SplashStatus", "Roboto/Roboto-Regular.ttf", 24.0f, nullptr, false, false },
	{ "Mono", "SourceCodePro/static/SourceCodePro-Medium.ttf", 14.0f, nullptr, false, false },
} };

// A fallback source is merged straight into the font added last, under no name of its own.
void AddFallback(const std::filesystem::path& file, const FontRow& row)
{
	std::error_code error;
	if (!std::filesystem::is_regular_file(file, error))
		return;
	if (row.Ranges == EmojiRanges)
		VN_CORE_INFO_TAG(LogTag, "Emoji above U+FFFF are left out: ImGui characters are 16 bits wide in this build");
	ImFontConfig config;
	config.MergeMode = true;
	ImGui::GetIO().Fonts->AddFontFromFileTTF(file.c_str(), row.Size, &config, PersistentRanges(row.Ranges));
}

} // namespace

void LoadVornaFontsFrom(const std::filesystem::path& fontsFolder)
{
	for (const FontRow& row : FontSet)
	{
		const std::filesystem::path file = fontsFolder / row.File;
		if (!row.Name)
		{
			AddFallback(file, row);
			continue;
		}
		ImGuiEx::Fonts::Add({ .FontName = row.Name, .FilePath = file.string(), .Size = row.Size, .GlyphRanges = row.Ranges,
			.MergeWithLast = row.Merge }, row.Default);
	}
}

void LoadVornaFonts(float)
{
	LoadVornaFontsFrom(FileSystem::GetEngineRoot() / "Resources" / "Fonts");
}

} // namespace Vorna
