#pragma once

namespace Vorna {

// Imports assets through one serializer per asset type. The serializers come with the asset
// system; only the application's shut-down call exists so far.
class AssetImporter
{
public:
	// Clears the table of asset serializers (there are none yet). Main thread.
	static void Shutdown() {}
};

} // namespace Vorna
