#include "Vorna/Renderer/ShaderReflectionRecord.h"

#include "Vorna/Renderer/ShaderResource.h"
#include "Vorna/Serialization/StreamReader.h"
#include "Vorna/Serialization/StreamWriter.h"

namespace Vorna {

namespace {

// The fewest bytes each kind of entry takes (all strings empty), used to refuse counts that cannot
// fit in what remains before looping or allocating.
constexpr uint64_t UniformBufferEntryBytes = 4 + 24 + 4 + 4 + 8 + 2;
constexpr uint64_t StorageBufferEntryBytes = UniformBufferEntryBytes + 1;
constexpr uint64_t ImageSamplerEntryBytes = 4 + 4 + 4 + 4 + 4 + 8 + 2;
constexpr uint64_t InputDeclarationEntryBytes = 8 + 2 + 4 + 4 + 4 + 8;
constexpr uint64_t PairEntryBytes = 4 + 4 + 8;
constexpr uint64_t ResourceEntryBytes = 8 + 8 + 4 + 4 + 4;
constexpr uint64_t BufferEntryBytes = 8 + 8 + 4 + 4;
constexpr uint64_t UniformEntryBytes = 8 + 8 + 4 + 4 + 4;
constexpr uint64_t SetBytes = 8 * 4;

bool ReadCount(StreamReader& reader, uint32_t& count, uint64_t entryBytes)
{
	return reader.ReadRaw(count) && uint64_t(count) * entryBytes <= reader.GetRemainingBytes();
}

bool WriteUniformBufferFields(StreamWriter& writer, const ShaderResource::UniformBuffer& buffer)
{
	return writer.WriteRaw(buffer.BufferInfo) && writer.WriteRaw(buffer.Value0) && writer.WriteRaw(buffer.Value1)
		&& writer.WriteString(buffer.Name) && writer.WriteRaw(buffer.Stages);
}

bool ReadUniformBufferFields(StreamReader& reader, ShaderResource::UniformBuffer& buffer)
{
	return reader.ReadRaw(buffer.BufferInfo) && reader.ReadRaw(buffer.Value0) && reader.ReadRaw(buffer.Value1)
		&& reader.ReadString(buffer.Name) && reader.ReadRaw(buffer.Stages);
}

bool WriteImageSamplers(StreamWriter& writer, const std::unordered_map<uint32_t, ShaderResource::ImageSampler>& map)
{
	if (!writer.WriteRaw(uint32_t(map.size())))
		return false;
	for (const auto& [binding, image] : map)
	{
		if (!(writer.WriteRaw(binding) && writer.WriteRaw(image.Value0) && writer.WriteRaw(image.Value1)
				&& writer.WriteRaw(image.Dimension) && writer.WriteRaw(image.ArraySize) && writer.WriteString(image.Name)
				&& writer.WriteRaw(image.Stages)))
			return false;
	}
	return true;
}

bool ReadImageSamplers(StreamReader& reader, std::unordered_map<uint32_t, ShaderResource::ImageSampler>& map)
{
	uint32_t count = 0;
	if (!ReadCount(reader, count, ImageSamplerEntryBytes))
		return false;
	for (uint32_t i = 0; i < count; i++)
	{
		uint32_t binding = 0;
		if (!reader.ReadRaw(binding))
			return false;
		ShaderResource::ImageSampler& image = map[binding];
		if (!(reader.ReadRaw(image.Value0) && reader.ReadRaw(image.Value1) && reader.ReadRaw(image.Dimension)
				&& reader.ReadRaw(image.ArraySize) && reader.ReadString(image.Name) && reader.ReadRaw(image.Stages)))
			return false;
	}
	return true;
}

bool WriteSet(StreamWriter& writer, const ShaderResource::ShaderDescriptorSet& set)
{
	if (!writer.WriteRaw(uint32_t(set.UniformBuffers.size())))
		return false;
	for (const auto& [binding, buffer] : set.UniformBuffers)
	{
		if (!writer.WriteRaw(binding) || !WriteUniformBufferFields(writer, buffer))
			return false;
	}
	if (!writer.WriteRaw(uint32_t(set.StorageBuffers.size())))
		return false;
	for (const auto& [binding, buffer] : set.StorageBuffers)
	{
		if (!writer.WriteRaw(binding) || !WriteUniformBufferFields(writer, buffer) || !writer.WriteRaw(buffer.ReadOnly))
			return false;
	}
	if (!WriteImageSamplers(writer, set.ImageSamplers) || !WriteImageSamplers(writer, set.StorageImages)
		|| !WriteImageSamplers(writer, set.SeparateTextures) || !WriteImageSamplers(writer, set.SeparateSamplers))
		return false;

	if (!writer.WriteRaw(uint32_t(set.InputDeclarations.size())))
		return false;
	for (const auto& [key, input] : set.InputDeclarations)
	{
		if (!(writer.WriteString(key) && writer.WriteRaw(input.Type) && writer.WriteRaw(input.Set) && writer.WriteRaw(input.Binding)
				&& writer.WriteRaw(input.Count) && writer.WriteString(input.Name)))
			return false;
	}
	if (!writer.WriteRaw(uint32_t(set.TextureSamplerPairs.size())))
		return false;
	for (const ShaderResource::TextureSamplerPair& pair : set.TextureSamplerPairs)
	{
		if (!(writer.WriteRaw(pair.TextureBinding) && writer.WriteRaw(pair.SamplerBinding) && writer.WriteString(pair.Name)))
			return false;
	}
	return true;
}

bool ReadSet(StreamReader& reader, ShaderResource::ShaderDescriptorSet& set)
{
	uint32_t count = 0;
	if (!ReadCount(reader, count, UniformBufferEntryBytes))
		return false;
	for (uint32_t i = 0; i < count; i++)
	{
		uint32_t binding = 0;
		if (!reader.ReadRaw(binding) || !ReadUniformBufferFields(reader, set.UniformBuffers[binding]))
			return false;
	}
	if (!ReadCount(reader, count, StorageBufferEntryBytes))
		return false;
	for (uint32_t i = 0; i < count; i++)
	{
		uint32_t binding = 0;
		if (!reader.ReadRaw(binding))
			return false;
		ShaderResource::StorageBuffer& buffer = set.StorageBuffers[binding];
		if (!ReadUniformBufferFields(reader, buffer) || !reader.ReadRaw(buffer.ReadOnly))
			return false;
	}
	if (!ReadImageSamplers(reader, set.ImageSamplers) || !ReadImageSamplers(reader, set.StorageImages)
		|| !ReadImageSamplers(reader, set.SeparateTextures) || !ReadImageSamplers(reader, set.SeparateSamplers))
		return false;

	if (!ReadCount(reader, count, InputDeclarationEntryBytes))
		return false;
	for (uint32_t i = 0; i < count; i++)
	{
		std::string key;
		if (!reader.ReadString(key))
			return false;
		RenderInputDeclaration& input = set.InputDeclarations[key];
		if (!(reader.ReadRaw(input.Type) && reader.ReadRaw(input.Set) && reader.ReadRaw(input.Binding) && reader.ReadRaw(input.Count)
				&& reader.ReadString(input.Name)))
			return false;
	}
	if (!ReadCount(reader, count, PairEntryBytes))
		return false;
	set.TextureSamplerPairs.resize(count);
	for (ShaderResource::TextureSamplerPair& pair : set.TextureSamplerPairs)
	{
		if (!(reader.ReadRaw(pair.TextureBinding) && reader.ReadRaw(pair.SamplerBinding) && reader.ReadString(pair.Name)))
			return false;
	}
	return true;
}

bool ReadShaderBuffer(StreamReader& reader, ShaderBuffer& buffer)
{
	uint32_t count = 0;
	if (!reader.ReadString(buffer.Name) || !reader.ReadRaw(buffer.Size) || !ReadCount(reader, count, UniformEntryBytes))
		return false;
	for (uint32_t i = 0; i < count; i++)
	{
		std::string key;
		if (!reader.ReadString(key))
			return false;
		ShaderUniform& uniform = buffer.Uniforms[key];
		if (!(reader.ReadString(uniform.Name) && reader.ReadRaw(uniform.Type) && reader.ReadRaw(uniform.Size) && reader.ReadRaw(uniform.Offset)))
			return false;
	}
	return true;
}

bool ReadRecord(StreamReader& reader, ShaderReflectionData& data)
{
	uint32_t count = 0;
	if (!ReadCount(reader, count, SetBytes))
		return false;
	for (uint32_t i = 0; i < count; i++)
	{
		if (!ReadSet(reader, data.ShaderDescriptorSets.emplace_back()))
			return false;
	}
	if (!ReadCount(reader, count, ResourceEntryBytes))
		return false;
	for (uint32_t i = 0; i < count; i++)
	{
		std::string key;
		if (!reader.ReadString(key))
			return false;
		ShaderResourceDeclaration& resource = data.Resources[key];
		if (!(reader.ReadString(resource.m_Name) && reader.ReadRaw(resource.m_Set) && reader.ReadRaw(resource.m_Register)
				&& reader.ReadRaw(resource.m_Count)))
			return false;
	}
	if (!ReadCount(reader, count, BufferEntryBytes))
		return false;
	for (uint32_t i = 0; i < count; i++)
	{
		std::string key;
		if (!reader.ReadString(key) || !ReadShaderBuffer(reader, data.ShaderBuffers[key]))
			return false;
	}
	if (!ReadCount(reader, count, sizeof(ShaderResource::PushConstantRange)))
		return false;
	data.PushConstantRanges.resize(count);
	for (ShaderResource::PushConstantRange& range : data.PushConstantRanges)
	{
		if (!reader.ReadRaw(range))
			return false;
	}
	return true;
}

} // namespace

bool ShaderBuffer::Serialize(StreamWriter* writer, const ShaderBuffer& buffer)
{
	if (!(writer->WriteString(buffer.Name) && writer->WriteRaw(buffer.Size) && writer->WriteRaw(uint32_t(buffer.Uniforms.size()))))
		return false;
	for (const auto& [key, uniform] : buffer.Uniforms)
	{
		if (!(writer->WriteString(key) && writer->WriteString(uniform.Name) && writer->WriteRaw(uniform.Type) && writer->WriteRaw(uniform.Size)
				&& writer->WriteRaw(uniform.Offset)))
			return false;
	}
	return true;
}

bool WriteShaderReflectionRecord(StreamWriter& writer, const ShaderReflectionData& data)
{
	if (!writer.WriteRaw(uint32_t(data.ShaderDescriptorSets.size())))
		return false;
	for (const ShaderResource::ShaderDescriptorSet& set : data.ShaderDescriptorSets)
	{
		if (!WriteSet(writer, set))
			return false;
	}
	if (!writer.WriteRaw(uint32_t(data.Resources.size())))
		return false;
	for (const auto& [key, resource] : data.Resources)
	{
		if (!(writer.WriteString(key) && writer.WriteString(resource.m_Name) && writer.WriteRaw(resource.m_Set)
				&& writer.WriteRaw(resource.m_Register) && writer.WriteRaw(resource.m_Count)))
			return false;
	}
	if (!writer.WriteRaw(uint32_t(data.ShaderBuffers.size())))
		return false;
	for (const auto& [key, buffer] : data.ShaderBuffers)
	{
		if (!writer.WriteString(key) || !ShaderBuffer::Serialize(&writer, buffer))
			return false;
	}
	if (!writer.WriteRaw(uint32_t(data.PushConstantRanges.size())))
		return false;
	for (const ShaderResource::PushConstantRange& range : data.PushConstantRanges)
	{
		if (!writer.WriteRaw(range))
			return false;
	}
	return true;
}

bool ReadShaderReflectionRecord(StreamReader& reader, ShaderReflectionData& data)
{
	// Read over a copy so that a record that breaks off half-way adds nothing.
	ShaderReflectionData merged = data;
	if (!ReadRecord(reader, merged))
		return false;
	data = std::move(merged);
	return true;
}

} // namespace Vorna
