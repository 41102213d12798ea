#pragma once

namespace Vorna {

// The engine's fonts. Only their lifetime calls exist so far: the font atlases come with the text
// renderer, and until then there is nothing to load or release.
class Font
{
public:
	// Loads the default fonts. Start-up thread.
	static void Init() {}
	// Releases the default fonts. Main thread.
	static void Shutdown() {}
};

} // namespace Vorna
