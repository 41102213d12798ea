#include "Vorna/Script/ScriptGlue/Texture2DCalls.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/ImageFormat.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna::InternalCalls {

namespace {

constexpr uint32_t MaxSide = 65535;

bool SideInRange(uint32_t side)
{
	return side >= 1 && side <= MaxSide;
}

// A colour channel in 0 to 1 as a byte: times 255, truncated, its low 8 bits. Values above 1 are not
// clamped (1.5 gives 382, stored as 126); negative values and NaN give 0, and values past the 32-bit
// range saturate instead of overflowing.
uint8_t ChannelByte(float value)
{
	const float scaled = value * 255.0f;
	if (!(scaled > 0.0f))
		return 0;
	if (scaled >= 4294967296.0f)
		return 0xFF;
	return static_cast<uint8_t>(static_cast<uint32_t>(scaled) & 0xFFu);
}

} // namespace

bool Texture2D_Create(uint32_t width, uint32_t height, int32_t wrap, int32_t filter, uint64_t* outHandle)
{
	if (!SideInRange(width) || !SideInRange(height))
	{
		InternalCallsHelpers::ReportCallError("Texture2D_Create", 0, fmt::format("a texture of {}x{}: each side must be 1 to {}", width, height, MaxSide));
		return false;
	}
	if (!Project::GetAssetManager())
	{
		InternalCallsHelpers::ReportCallError("Texture2D_Create", 0, "there is no active project to keep the texture");
		return false;
	}

	TextureSpecification specification;
	specification.Format = ImageFormat::RGBA;
	specification.Width = width;
	specification.Height = height;
	specification.SamplerWrap = static_cast<TextureWrap>(wrap);
	specification.SamplerFilter = static_cast<TextureFilter>(filter);
	specification.GenerateMips = true;
	// Without a graphics device (--no-gpu) the texture is its CPU pixels alone; they are uploaded
	// if a GPU image is ever made for it.
	Ref<Texture2D> texture = Utils::GetGraphicsDevice() ? Texture2D::Create(specification) : Ref<Texture2D>::Create(specification, Buffer());
	*outHandle = AssetManager::AddMemoryOnlyAsset(texture);
	return true;
}

void Texture2D_GetSize(uint64_t textureHandle, uint32_t* outWidth, uint32_t* outHeight)
{
	const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(textureHandle);
	if (!texture)
		return;
	*outWidth = texture->GetWidth();
	*outHeight = texture->GetHeight();
}

void Texture2D_SetData(uint64_t textureHandle, Tessel::Array<glm::vec4> data)
{
	const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(textureHandle);
	if (!texture)
		return;
	if (Utils::GetImageFormatBPP(texture->GetFormat()) != 4)
	{
		InternalCallsHelpers::ReportCallError("Texture2D_SetData", 0, fmt::format("texture {} is not 4 bytes a pixel; its pixels are left as they were", textureHandle));
		return;
	}

	texture->Lock();
	Buffer pixels = texture->GetWriteableBuffer();
	const uint64_t pixelCount = std::min<uint64_t>(uint64_t(texture->GetWidth()) * texture->GetHeight(), pixels.Size / 4);
	const uint64_t count = std::min<uint64_t>(uint64_t(std::max(data.Length(), 0)), pixelCount);
	uint8_t* bytes = static_cast<uint8_t*>(pixels.Data);
	for (uint64_t i = 0; i < count; ++i)
	{
		const glm::vec4& color = data[int32_t(i)];
		for (int channel = 0; channel < 4; ++channel)
			bytes[4 * i + channel] = ChannelByte(color[channel]);
	}

	if (Utils::GetGraphicsDevice() && texture->GetHandle())
		texture->Unlock();
}

} // namespace Vorna::InternalCalls
