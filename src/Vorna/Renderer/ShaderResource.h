#pragma once

#include "Vorna/RHI/ShaderTypes.h"
#include "Vorna/Renderer/ShaderUniform.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorna {

enum class InputDeclarationType : uint16_t
{
	None = 0,
	UniformBuffer = 1,
	StorageBuffer = 2,
	Sampler = 3,
	SampledImage1D = 4,
	SampledImage2D = 5,
	SampledImageCube = 6,
	StorageImage1D = 7,
	StorageImage2D = 8,
	StorageImageCube = 9
};

// One binding of a descriptor set as the renderer addresses it by name.
struct RenderInputDeclaration
{
	InputDeclarationType Type = InputDeclarationType::None;
	uint32_t Set = 0;
	uint32_t Binding = 0;
	uint32_t Count = 0; // array elements
	std::string Name;

	bool operator==(const RenderInputDeclaration&) const = default;
};

namespace ShaderResource {

struct UniformBuffer
{
	std::array<uint8_t, 24> BufferInfo{}; // carried unchanged for the offline packer
	uint32_t Value0 = 0;
	uint32_t Value1 = 0;
	std::string Name;
	RHI::ShaderType Stages = RHI::ShaderType::None;

	bool operator==(const UniformBuffer&) const = default;
};

struct StorageBuffer : UniformBuffer
{
	uint8_t ReadOnly = 0; // 1: the program only reads the buffer

	bool operator==(const StorageBuffer&) const = default;
};

// Any image or sampler binding.
struct ImageSampler
{
	uint32_t Value0 = 0;
	uint32_t Value1 = 0;
	uint32_t Dimension = 0; // 0 sampler, 1 one-dimensional, 2 two-dimensional, 3 cube
	uint32_t ArraySize = 0; // elements bound at the binding
	std::string Name;
	RHI::ShaderType Stages = RHI::ShaderType::None;

	bool operator==(const ImageSampler&) const = default;
};

struct TextureSamplerPair
{
	uint32_t TextureBinding = 0;
	uint32_t SamplerBinding = 0;
	std::string Name;

	bool operator==(const TextureSamplerPair&) const = default;
};

// Stored as its 12 bytes stand in memory.
struct PushConstantRange
{
	uint32_t Stages = 0; // low 16 bits: RHI::ShaderType bits
	uint32_t Offset = 0; // bytes
	uint32_t Size = 0;   // bytes

	bool operator==(const PushConstantRange&) const = default;
};
static_assert(sizeof(PushConstantRange) == 12);

// The bindings of one descriptor set, each map keyed by binding number.
struct ShaderDescriptorSet
{
	std::unordered_map<uint32_t, UniformBuffer> UniformBuffers;
	std::unordered_map<uint32_t, StorageBuffer> StorageBuffers;
	std::unordered_map<uint32_t, ImageSampler> ImageSamplers; // combined image samplers
	std::unordered_map<uint32_t, ImageSampler> StorageImages;
	std::unordered_map<uint32_t, ImageSampler> SeparateTextures;
	std::unordered_map<uint32_t, ImageSampler> SeparateSamplers;
	std::unordered_map<std::string, RenderInputDeclaration> InputDeclarations;
	std::vector<TextureSamplerPair> TextureSamplerPairs;

	bool operator==(const ShaderDescriptorSet&) const = default;
};

} // namespace ShaderResource

// What a compiled program expects to be bound. A set's index is its set number; a push-constant
// range's index is its slot.
struct ShaderReflectionData
{
	std::vector<ShaderResource::ShaderDescriptorSet> ShaderDescriptorSets;
	std::unordered_map<std::string, ShaderResourceDeclaration> Resources;
	std::unordered_map<std::string, ShaderBuffer> ShaderBuffers;
	std::vector<ShaderResource::PushConstantRange> PushConstantRanges;

	bool operator==(const ShaderReflectionData&) const = default;
};

} // namespace Vorna
