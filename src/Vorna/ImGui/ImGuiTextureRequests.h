#pragma once

#include "Vorna/RHI/Resources.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>

struct ImTextureData;

namespace Vorna {

class ImGuiTextureRegistry;

// The pixels of one ImGui texture to put on the GPU: the whole image, rows back to back.
struct ImGuiTextureUpload
{
	uint32_t Width = 0;         // pixels
	uint32_t Height = 0;        // pixels
	uint32_t BytesPerPixel = 0; // 1 for a one-channel (alpha) texture, else 4 (RGBA)
	bool Alpha8 = false;        // one 8-bit channel; else four (RGBA, 8 bits each)
	const void* Pixels = nullptr;
	size_t RowPitch = 0; // bytes
};

// Creates a shader-readable texture and records the upload of its pixels; the renderer implements
// it over its device and command list, tests over a recording stand-in.
class ImGuiTextureMaker
{
public:
	virtual ~ImGuiTextureMaker() = default;
	// The new texture, its pixels uploaded; null when it cannot be made.
	virtual RHI::TextureHandle CreateTexture(const ImGuiTextureUpload& upload) = 0;
};

// Meets the texture requests of ImGui's renderer-side texture protocol (the font atlas and any other
// ImTextureData): creates and replaces GPU textures, registers them in persistent slots so that the
// draw commands' ids resolve, and sets ImGui's status and id. Holds one reference to each texture it
// made. The thread that runs the ImGui frame.
class ImGuiTextureRequests
{
public:
	// Walks the list in order: WantCreate and WantUpdates with pixels get a new texture (a whole
	// upload, under the same id for an update), WantDestroy releases it; a request whose texture
	// cannot be made keeps its status and is met on a later call.
	void Process(std::span<ImTextureData* const> textures, ImGuiTextureRegistry& registry, ImGuiTextureMaker& maker);

	// The GPU texture made for an ImGui texture; null when there is none.
	RHI::ITexture* Find(const ImTextureData* texture) const;
	// Releases every texture (not their registry slots).
	void Clear() { m_Textures.clear(); }

private:
	void Create(ImTextureData& texture, ImGuiTextureRegistry& registry, ImGuiTextureMaker& maker);
	void Update(ImTextureData& texture, ImGuiTextureRegistry& registry, ImGuiTextureMaker& maker);
	void Destroy(ImTextureData& texture, ImGuiTextureRegistry& registry);
	RHI::TextureHandle Upload(const ImTextureData& texture, ImGuiTextureMaker& maker) const;

	std::unordered_map<const ImTextureData*, RHI::TextureHandle> m_Textures;
};

} // namespace Vorna
