#include "Vorna/Renderer/ShaderReflectionRecord.h"
#include "Vorna/Renderer/ShaderResource.h"
#include "Vorna/Serialization/MemoryStreamReader.h"
#include "Vorna/Serialization/MemoryStreamWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace Vorna {
namespace {

using ShaderResource::ImageSampler;

std::vector<char> Write(const ShaderReflectionData& data)
{
	std::vector<char> storage(1 << 16);
	Buffer buffer(storage.data(), storage.size());
	MemoryStreamWriter writer(buffer, storage.size());
	EXPECT_TRUE(WriteShaderReflectionRecord(writer, data));
	storage.resize(writer.GetStreamPosition());
	return storage;
}

bool Read(const std::vector<char>& bytes, size_t length, ShaderReflectionData& data)
{
	Buffer buffer(const_cast<char*>(bytes.data()), length);
	MemoryStreamReader reader(buffer);
	return ReadShaderReflectionRecord(reader, data);
}

// One entry of every kind, with every carried-unchanged field set to something recognisable.
ShaderReflectionData OneOfEachKind()
{
	ShaderReflectionData data;
	ShaderResource::ShaderDescriptorSet& set = data.ShaderDescriptorSets.emplace_back();
	ShaderResource::UniformBuffer& uniform = set.UniformBuffers[2];
	std::iota(uniform.BufferInfo.begin(), uniform.BufferInfo.end(), uint8_t(1));
	uniform.Value0 = 0xA1A2A3A4;
	uniform.Value1 = 0xB1B2B3B4;
	uniform.Name = "Camera";
	uniform.Stages = RHI::ShaderType::Vertex | RHI::ShaderType::Pixel;
	ShaderResource::StorageBuffer& storage = set.StorageBuffers[3];
	storage.BufferInfo.fill(0xEE);
	storage.Name = "Lights";
	storage.Stages = RHI::ShaderType::Compute;
	storage.ReadOnly = 1;
	set.ImageSamplers[4] = ImageSampler{ 7, 8, 2, 4, "u_Combined", RHI::ShaderType::Pixel };
	set.StorageImages[5] = ImageSampler{ 9, 10, 3, 1, "u_Output", RHI::ShaderType::Compute };
	set.SeparateTextures[0] = ImageSampler{ 11, 12, 1, 2, "u_Texture", RHI::ShaderType::Pixel };
	set.SeparateSamplers[1] = ImageSampler{ 13, 14, 0, 1, "u_Sampler", RHI::ShaderType::Pixel };
	set.InputDeclarations["u_Texture"] = RenderInputDeclaration{ InputDeclarationType::SampledImage1D, 0, 0, 2, "u_Texture" };
	set.TextureSamplerPairs.push_back({ 0, 1, "pair" });
	data.ShaderDescriptorSets.emplace_back(); // set 1 unused: an empty entry
	data.Resources["u_Texture"] = ShaderResourceDeclaration("u_Texture", 0, 0, 2);
	ShaderBuffer& block = data.ShaderBuffers["Camera"];
	block.Name = "Camera";
	block.Size = 80;
	block.Uniforms["Camera.Position"] = ShaderUniform("Camera.Position", ShaderUniformType::Vec4, 16, 64);
	// The upper two bytes of the stage word are not interpreted, and must still survive.
	data.PushConstantRanges.push_back({ 0xCAFE0011, 4, 20 });
	return data;
}

TEST(ShaderReflectionRecord, EmptyRecordIsFourZeroCounts)
{
	const std::vector<char> bytes = Write({});
	EXPECT_EQ(bytes, std::vector<char>(16, 0));
	ShaderReflectionData read;
	EXPECT_TRUE(Read(bytes, bytes.size(), read));
	EXPECT_EQ(read, ShaderReflectionData{});
}

TEST(ShaderReflectionRecord, OneEntryOfEachKindRoundTripsByteForByte)
{
	const ShaderReflectionData data = OneOfEachKind();
	const std::vector<char> bytes = Write(data);

	// Sizes from the layout: 16 for the four top-level counts, 32 per set for its eight counts;
	// entries are fixed bytes plus their strings.
	const size_t set0 = 32 + (46 + 6) + (47 + 6) + (30 + 10) + (30 + 8) + (30 + 9) + (30 + 9) + (30 + 9 + 9) + (16 + 4);
	const size_t resources = 8 + 9 + 8 + 9 + 12;
	const size_t buffers = 8 + 6 + 8 + 6 + 8 + (8 + 15 + 8 + 15 + 12);
	EXPECT_EQ(bytes.size(), 16 + set0 + 32 + resources + buffers + 12);

	ShaderReflectionData read;
	ASSERT_TRUE(Read(bytes, bytes.size(), read));
	EXPECT_EQ(read, data);
	EXPECT_EQ(read.PushConstantRanges[0].Stages, 0xCAFE0011u);
	// One entry per map, so the order of entries is fixed and the bytes must match too.
	EXPECT_EQ(Write(read), bytes);
}

TEST(ShaderReflectionRecord, RecordCutAnywhereIsRefusedAndAddsNothing)
{
	const std::vector<char> bytes = Write(OneOfEachKind());
	ShaderReflectionData before;
	before.ShaderDescriptorSets.emplace_back().UniformBuffers[0].Name = "Kept";
	before.ShaderBuffers["Camera"] = ShaderBuffer{ "Old", 4, {} };
	for (size_t length = 0; length < bytes.size(); length++)
	{
		// A copy of exactly `length` bytes, so a read past the end is caught by the sanitizer too.
		const std::vector<char> cut(bytes.begin(), bytes.begin() + length);
		ShaderReflectionData data = before;
		EXPECT_FALSE(Read(cut, cut.size(), data)) << "cut at " << length;
		EXPECT_EQ(data, before) << "cut at " << length;
	}
}

TEST(ShaderReflectionRecord, GarbledCountsAreRefused)
{
	struct Case
	{
		const char* Name;
		size_t Offset; // of the u32 to overwrite in the one-of-each record
		uint32_t Value;
	};
	const Case cases[] = {
		{ "set count", 0, 0xFFFFFFFF },
		{ "uniform buffer count", 4, 0x10000000 },
		// The string length of the first uniform buffer's name, after binding, info and values.
		{ "name length", 4 + 4 + 4 + 24 + 8, 0x7FFFFFFF },
	};
	const std::vector<char> good = Write(OneOfEachKind());
	for (const Case& c : cases)
	{
		std::vector<char> bytes = good;
		std::memcpy(bytes.data() + c.Offset, &c.Value, 4);
		ShaderReflectionData data;
		EXPECT_FALSE(Read(bytes, bytes.size(), data)) << c.Name;
		EXPECT_EQ(data, ShaderReflectionData{}) << c.Name;
	}
}

TEST(ShaderReflectionRecord, ReadingAddsSetsAndOverwritesKnownKeys)
{
	ShaderReflectionData data;
	data.ShaderDescriptorSets.resize(2);
	data.ShaderDescriptorSets[0].UniformBuffers[9].Name = "First";
	data.ShaderBuffers["Camera"] = ShaderBuffer{ "Old", 4, {} };
	data.ShaderBuffers["Other"] = ShaderBuffer{ "Other", 8, {} };

	ShaderReflectionData incoming = OneOfEachKind();
	ASSERT_TRUE(Read(Write(incoming), Write(incoming).size(), data));

	ASSERT_EQ(data.ShaderDescriptorSets.size(), 4u);
	EXPECT_EQ(data.ShaderDescriptorSets[0].UniformBuffers[9].Name, "First");
	EXPECT_EQ(data.ShaderDescriptorSets[2], incoming.ShaderDescriptorSets[0]);
	EXPECT_EQ(data.ShaderBuffers["Camera"], incoming.ShaderBuffers["Camera"]);
	EXPECT_EQ(data.ShaderBuffers["Other"].Size, 8u);
	EXPECT_EQ(data.PushConstantRanges, incoming.PushConstantRanges);
}

} // namespace
} // namespace Vorna
