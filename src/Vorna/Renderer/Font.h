#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/FontGeometry.h"
#include "Vorna/Renderer/Texture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Vorna {

struct TextComponent;

// The glyph data of a font, kept for as long as the font lives.
struct FontGeometryData
{
	FontGeometry Geometry;
};

// The asset text is drawn with: a TrueType/OpenType font's glyph geometry and its signed-distance
// atlas (RGBA32F, the distance in every channel). The atlas is built once in the constructor,
// from the disk cache when a matching file exists. Construct on any thread; the texture's GPU
// image follows at the next frame start off the main and render threads.
class Font : public Asset
{
public:
	// Reads the font file; the name is the file's stem. A file that cannot be read or opened as
	// a font is logged and leaves the font without atlas texture.
	explicit Font(const std::filesystem::path& filepath);
	// Builds from font bytes the caller keeps.
	Font(const std::string& name, Buffer fontData);
	~Font() override;

	static constexpr AssetType GetStaticType() { return AssetType::Font; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	const std::string& GetName() const { return m_Name; }
	// The atlas; null when the font data could not be read or there is no graphics device.
	Ref<Texture2D> GetAtlasTexture() const { return m_TextureAtlas; }
	const FontGeometryData* GetGeometryData() const { return m_Data.get(); }

	// Loads the two default fonts from the engine's resources. Start-up thread.
	static void Init();
	// Releases the default fonts. Main thread.
	static void Shutdown();
	static Ref<Font> GetDefaultFont();
	static Ref<Font> GetDefaultMonoSpacedFont();
	// Replaces the default font (tests, and callers that load another). Main thread.
	static void SetDefaultFont(Ref<Font> font);
	// The font a text component is drawn with: the default font for handle 0 (or the default
	// font's handle) and for handles the asset manager does not know, else that asset (null when
	// it cannot be loaded as a font).
	static Ref<Font> GetFontAssetForTextComponent(const TextComponent& component);

private:
	void CreateAtlas(Buffer fontData);

	std::string m_Name;
	Ref<Texture2D> m_TextureAtlas;
	std::unique_ptr<FontGeometryData> m_Data;
};

} // namespace Vorna
