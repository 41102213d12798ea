#include "Vorna/Script/ScriptGlue/TileRendererComponentCalls.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/TileGridLimits.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ReadField;
using InternalCallsHelpers::ReportCallError;
using InternalCallsHelpers::ResolveComponent;

// Stores the new grid size and resizes the material-ID list as one flat list: IDs below the new
// length keep their places, added ones are 0. A size whose tile count passes the scene reader's
// cap (a product that wraps in 32 bits among them) is refused and changes nothing.
void Resize(std::string_view call, uint64_t entityID, uint32_t width, uint32_t height, TileRendererComponent& tiles)
{
	const uint64_t count = uint64_t(width) * height;
	if (count > MaxTileCount)
	{
		ReportCallError(call, entityID,
			"a tile grid of " + std::to_string(width) + " x " + std::to_string(height) + " is more than " + std::to_string(MaxTileCount) + " tiles; the grid is unchanged");
		return;
	}
	tiles.Width = width;
	tiles.Height = height;
	tiles.MaterialIDs.resize(size_t(count), 0);
}

} // namespace

uint32_t TileRendererComponent_GetWidth(uint64_t entityID)
{
	return ReadField("TileRendererComponent_GetWidth", entityID, &TileRendererComponent::Width);
}

void TileRendererComponent_SetWidth(uint64_t entityID, uint32_t value)
{
	constexpr std::string_view call = "TileRendererComponent_SetWidth";
	if (TileRendererComponent* tiles = ResolveComponent<TileRendererComponent>(call, entityID))
		Resize(call, entityID, value, tiles->Height, *tiles);
}

uint32_t TileRendererComponent_GetHeight(uint64_t entityID)
{
	return ReadField("TileRendererComponent_GetHeight", entityID, &TileRendererComponent::Height);
}

void TileRendererComponent_SetHeight(uint64_t entityID, uint32_t value)
{
	constexpr std::string_view call = "TileRendererComponent_SetHeight";
	if (TileRendererComponent* tiles = ResolveComponent<TileRendererComponent>(call, entityID))
		Resize(call, entityID, tiles->Width, value, *tiles);
}

Tessel::Array<uint8_t> TileRendererComponent_GetMaterialIDs(uint64_t entityID)
{
	const TileRendererComponent* tiles = ResolveComponent<TileRendererComponent>("TileRendererComponent_GetMaterialIDs", entityID);
	if (!tiles)
		return {};
	// The list stays under the tile cap, so its length fits the array's 32-bit count.
	Tessel::Array<uint8_t> ids = Tessel::Array<uint8_t>::New(int32_t(tiles->MaterialIDs.size()));
	if (ids.m_Elements)
		std::memcpy(ids.m_Elements, tiles->MaterialIDs.data(), size_t(ids.m_Length));
	return ids;
}

void TileRendererComponent_SetMaterialIDs(uint64_t entityID, Tessel::Array<uint8_t> materialIDs)
{
	TileRendererComponent* tiles = ResolveComponent<TileRendererComponent>("TileRendererComponent_SetMaterialIDs", entityID);
	if (!tiles)
		return;
	// The list keeps its length: what is needed is what it holds, not Width x Height.
	const size_t needed = tiles->MaterialIDs.size();
	const size_t provided = materialIDs.m_Elements ? size_t(std::max(materialIDs.m_Length, 0)) : 0;
	const size_t copied = std::min(needed, provided);
	if (copied > 0)
		std::memcpy(tiles->MaterialIDs.data(), materialIDs.m_Elements, copied);
	std::fill(tiles->MaterialIDs.begin() + std::ptrdiff_t(copied), tiles->MaterialIDs.end(), uint8_t(0));
	if (provided < needed)
		VN_CORE_WARN_TAG("Scripting", "TileRenderer.SetMaterialIDs - provided {} IDs but needed {}. Setting remainder to ID 0.", provided, needed);
	else if (provided > needed)
		VN_CORE_WARN_TAG("Scripting", "TileRenderer.SetMaterialIDs - provided {} IDs but only needed {}", provided, needed);
}

} // namespace Vorna::InternalCalls
