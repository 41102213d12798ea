#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"

#include <utility>

namespace Vorna {

// A font asset. Only its identity and lifetime calls exist so far: the font atlases come with the
// text renderer, and until then there is nothing to load or release.
class Font : public Asset
{
public:
	static constexpr AssetType GetStaticType() { return AssetType::Font; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// Loads the default fonts. Start-up thread.
	static void Init() {}
	// Releases the default fonts. Main thread.
	static void Shutdown() { s_DefaultFont = nullptr; }

	// The engine's default font; null until the text renderer has loaded it. Main thread.
	static Ref<Font> GetDefaultFont() { return s_DefaultFont; }
	// Installs the default font (the text renderer once it has loaded it; tests). Main thread.
	static void SetDefaultFont(Ref<Font> font) { s_DefaultFont = std::move(font); }

private:
	static inline Ref<Font> s_DefaultFont;
};

} // namespace Vorna
