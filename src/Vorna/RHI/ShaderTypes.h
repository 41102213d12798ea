#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Value types of shaders and binding layouts. The numbers are fixed: shader packs store stage
// values, and a stage's bits equal Vulkan's shader-stage bits.
namespace Vorna::RHI {

enum class ShaderType : uint16_t
{
	None = 0x0000,
	Vertex = 0x0001,
	Pixel = 0x0010,
	Compute = 0x0020,
	AllGraphics = Vertex | Pixel,
	All = AllGraphics | Compute
};

inline constexpr ShaderType operator|(ShaderType a, ShaderType b) { return ShaderType(uint16_t(a) | uint16_t(b)); }
inline constexpr ShaderType& operator|=(ShaderType& a, ShaderType b) { return a = a | b; }

// What a binding-layout item holds, with the Vulkan descriptor each one becomes.
enum class ResourceType : uint8_t
{
	None = 0,
	Texture_SRV = 1,              // sampled image
	Texture_UAV = 2,              // storage image
	RawBuffer_SRV = 7,            // read-only storage buffer
	RawBuffer_UAV = 8,            // storage buffer
	ConstantBuffer = 9,           // uniform buffer
	VolatileConstantBuffer = 10,  // dynamic uniform buffer
	Sampler = 11,                 // sampler
	CombinedImageSampler = 12,    // combined image sampler
	PushConstants = 13            // push-constant range, sized in bytes
};

struct BindingLayoutItem
{
	uint32_t slot = 0;  // the Vulkan binding number
	ResourceType type = ResourceType::None;
	uint16_t size = 1;  // array elements, or bytes for push constants
};

struct BindingLayoutDesc
{
	ShaderType visibility = ShaderType::None;
	std::vector<BindingLayoutItem> bindings;
};

struct ShaderDesc
{
	ShaderType shaderType = ShaderType::None;
	std::string debugName;
	std::string entryName = "main";
};

} // namespace Vorna::RHI
