#include "Vorna/Renderer/Font.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/FontAtlas.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Utilities/FileSystem.h"

namespace Vorna {

namespace {

Ref<Font> s_DefaultFont;
Ref<Font> s_DefaultMonoSpacedFont;

} // namespace

Font::Font(const std::filesystem::path& filepath)
	: m_Name(filepath.stem().string()), m_Data(std::make_unique<FontGeometryData>())
{
	Buffer bytes = FileSystem::ReadBytes(filepath);
	if (!bytes)
		VN_CORE_ERROR_TAG("Renderer", "Font file {} cannot be read", filepath.string());
	else
		CreateAtlas(bytes);
	bytes.Release();
}

Font::Font(const std::string& name, Buffer fontData)
	: m_Name(name), m_Data(std::make_unique<FontGeometryData>())
{
	CreateAtlas(fontData);
}

Font::~Font() = default;

void Font::CreateAtlas(Buffer fontData)
{
	std::optional<FontAtlasData> atlas = BuildFontAtlas(m_Name, fontData, Utils::GetCacheDirectory());
	if (!atlas)
		return;
	m_Data->Geometry = std::move(atlas->Geometry);
	// A run without a graphics device (--no-gpu) lays text out but draws none.
	if (RendererAPI::Current() == RendererAPIType::None || !Utils::GetGraphicsDevice())
	{
		VN_CORE_INFO_TAG("Renderer", "Font {} has no atlas texture: there is no graphics device", m_Name);
		return;
	}

	TextureSpecification specification;
	specification.Format = ImageFormat::RGBA32F;
	specification.Width = atlas->Width;
	specification.Height = atlas->Height;
	specification.SamplerWrap = TextureWrap::Clamp;
	specification.SamplerFilter = TextureFilter::Linear;
	specification.GenerateMips = false;
	specification.Storage = false;
	specification.DebugName = "FontAtlas";
	m_TextureAtlas = Texture2D::Create(specification, Buffer(atlas->Pixels.data(), atlas->Pixels.size() * sizeof(float)));
}

void Font::Init()
{
	const std::filesystem::path fonts = FileSystem::GetEngineRoot() / "Resources" / "Fonts";
	s_DefaultFont = Ref<Font>::Create(fonts / "opensans" / "OpenSans-Regular.ttf");
	s_DefaultMonoSpacedFont = Ref<Font>::Create(fonts / "SourceCodePro" / "static" / "SourceCodePro-Medium.ttf");
	// Text whose font is still loading is drawn with the default font meanwhile.
	AssetManager::RegisterPlaceholder(AssetType::Font, [] { return Ref<Asset>(GetDefaultFont()); });
}

void Font::Shutdown()
{
	s_DefaultMonoSpacedFont = nullptr;
	s_DefaultFont = nullptr;
}

Ref<Font> Font::GetDefaultFont()
{
	return s_DefaultFont;
}

void Font::SetDefaultFont(Ref<Font> font)
{
	s_DefaultFont = std::move(font);
}

Ref<Font> Font::GetDefaultMonoSpacedFont()
{
	return s_DefaultMonoSpacedFont;
}

Ref<Font> Font::GetFontAssetForTextComponent(const TextComponent& component)
{
	if (s_DefaultFont && component.FontHandle == s_DefaultFont->Handle)
		return s_DefaultFont;
	if (AssetManager::IsAssetHandleValid(component.FontHandle))
		return AssetManager::GetAsset<Font>(component.FontHandle);
	return s_DefaultFont;
}

} // namespace Vorna
