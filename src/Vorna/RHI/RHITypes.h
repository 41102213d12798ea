#pragma once

#include <cstdint>

// The value types shared by every part of the RHI, our thin layer over Vulkan. Values that files
// or callers depend on are fixed: the graphics API numbering and the message severities.
namespace Vorna::RHI {

enum class GraphicsAPI : uint8_t
{
	D3D11 = 0,
	D3D12 = 1,
	VULKAN = 2
};

enum class MessageSeverity : uint8_t
{
	Info = 0,
	Warning = 1,
	Error = 2,
	Fatal = 3
};

// Receives the RHI's own diagnostics. Any thread that uses the device may call it.
class IMessageCallback
{
public:
	virtual ~IMessageCallback() = default;
	virtual void message(MessageSeverity severity, const char* messageText) = 0;
};

// Texel formats the RHI knows; more arrive with the resources that need them.
enum class Format : uint8_t
{
	UNKNOWN = 0,
	RGBA8_UNORM,
	SRGBA8_UNORM,
	BGRA8_UNORM,
	SBGRA8_UNORM,
	R32_UINT,
	D32,
	R8_UNORM,
	R16_UINT,
	RG32_FLOAT,
	R8_UINT,
	R32_FLOAT,
	RG8_UNORM,
	RG16_FLOAT,
	RGBA16_FLOAT,
	RGBA32_FLOAT,
	R11G11B10_FLOAT,
	D24S8,
	D32S8,
	// Vertex formats.
	RGB32_FLOAT,
	R32_SINT,
	RG32_SINT,
	RGB32_SINT,
	RGBA32_SINT,
	RGBA8_SNORM,
	RGBA16_SNORM,
	COUNT
};

// Native objects an RHI object can be asked for.
enum class ObjectType : uint32_t
{
	VK_Device,
	VK_PhysicalDevice,
	VK_Instance,
	VK_Queue,
	VK_Image,
	VK_CommandBuffer
};

// What the device tracks of its GPU allocations, in bytes and counts.
struct MemoryStatistics
{
	uint64_t TotalBytes = 0;
	uint64_t TotalCount = 0;
	uint64_t BufferBytes = 0;
	uint64_t BufferCount = 0;
	uint64_t TextureBytes = 0;
	uint64_t TextureCount = 0;
	uint64_t OtherBytes = 0;
	uint64_t OtherCount = 0;
	uint64_t DeviceLocalBytes = 0;
	uint64_t HostVisibleBytes = 0;
};

} // namespace Vorna::RHI
