#include "SpirvReflection.h"

#include "Vorna/Renderer/ShaderResource.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

namespace Vorna::ShaderPacker {

namespace {

using SimdjsonBridge::DomElement;

struct BasicType
{
	ShaderUniformType Type;
	uint32_t Size; // bytes
};

const std::unordered_map<std::string_view, BasicType>& BasicTypes()
{
	static const std::unordered_map<std::string_view, BasicType> types = {
		{ "bool", { ShaderUniformType::Bool, 4 } },   { "int", { ShaderUniformType::Int, 4 } },     { "uint", { ShaderUniformType::UInt, 4 } },
		{ "float", { ShaderUniformType::Float, 4 } }, { "vec2", { ShaderUniformType::Vec2, 8 } },   { "vec3", { ShaderUniformType::Vec3, 12 } },
		{ "vec4", { ShaderUniformType::Vec4, 16 } },  { "ivec2", { ShaderUniformType::IVec2, 8 } }, { "ivec3", { ShaderUniformType::IVec3, 12 } },
		{ "ivec4", { ShaderUniformType::IVec4, 16 } }, { "uvec2", { ShaderUniformType::UVec2, 8 } }, { "uvec3", { ShaderUniformType::UVec3, 12 } },
		{ "uvec4", { ShaderUniformType::UVec4, 16 } }, { "mat3", { ShaderUniformType::Mat3, 48 } }, { "mat4", { ShaderUniformType::Mat4, 64 } },
	};
	return types;
}

uint32_t GetUInt(const DomElement& element, std::string_view key, uint32_t def = 0)
{
	return uint32_t(element[key].GetInt64(def));
}

// Elements of an array variable or member: the product of its dimensions; 1 when not an array.
uint32_t ArrayElements(const DomElement& element)
{
	uint32_t count = 1;
	element["array"].GetArray().ForEach([&](const DomElement& dimension) {
		count *= uint32_t(dimension.GetInt64(1));
		return true;
	});
	return count;
}

uint32_t BlockSize(const DomElement& types, std::string_view typeId);

// A member's type and size in bytes under the block's layout.
BasicType MemberType(const DomElement& types, const DomElement& member)
{
	const std::string_view typeName = member["type"].GetString();
	BasicType type{ ShaderUniformType::Struct, 0 };
	if (const auto basic = BasicTypes().find(typeName); basic != BasicTypes().end())
		type = basic->second;
	else
		type.Size = BlockSize(types, typeName);
	if (member.HasField("matrix_stride"))
		type.Size = GetUInt(member, "matrix_stride") * (type.Type == ShaderUniformType::Mat3 ? 3 : 4);
	if (member.HasField("array"))
	{
		type.Type = ShaderUniformType::Struct;
		type.Size = GetUInt(member, "array_stride") * ArrayElements(member);
	}
	return type;
}

// The end of a block's last member.
uint32_t BlockSize(const DomElement& types, std::string_view typeId)
{
	uint32_t size = 0;
	types[typeId]["members"].GetArray().ForEach([&](const DomElement& member) {
		size = std::max(size, GetUInt(member, "offset") + MemberType(types, member).Size);
		return true;
	});
	return size;
}

// The block's members by name, each prefixed with `prefix` (empty or "instance.").
ShaderBuffer MakeShaderBuffer(const DomElement& types, std::string_view typeId, std::string name, uint32_t size, std::string_view prefix)
{
	ShaderBuffer buffer;
	buffer.Name = std::move(name);
	buffer.Size = size;
	types[typeId]["members"].GetArray().ForEach([&](const DomElement& member) {
		std::string memberName = fmt::format("{}{}", prefix, member["name"].GetString());
		const BasicType type = MemberType(types, member);
		buffer.Uniforms[memberName] = ShaderUniform(memberName, type.Type, type.Size, GetUInt(member, "offset"));
		return true;
	});
	return buffer;
}

ShaderResource::ShaderDescriptorSet& SetOf(ShaderReflectionData& data, uint32_t set)
{
	if (data.ShaderDescriptorSets.size() <= set)
		data.ShaderDescriptorSets.resize(set + 1);
	return data.ShaderDescriptorSets[set];
}

// 1, 2 or 3 (cube) for the image kinds the engine binds; 0 for any other. A 2D array binds as a
// 2D image: the view follows the bound image's layers (a layered image gets an array view).
uint32_t ImageDimension(std::string_view type)
{
	if (type.ends_with("1D"))
		return 1;
	if (type.ends_with("2D") || type.ends_with("2DArray"))
		return 2;
	if (type.ends_with("Cube"))
		return 3;
	return 0;
}

template<typename Record>
void MergeStages(std::unordered_map<uint32_t, Record>& map, uint32_t binding, Record record)
{
	auto [entry, added] = map.try_emplace(binding, std::move(record));
	if (!added)
		entry->second.Stages |= record.Stages;
}

bool AddImages(const DomElement& root, std::string_view section, RHI::ShaderType stage, bool isSampler, ShaderReflectionData& data,
	std::unordered_map<uint32_t, ShaderResource::ImageSampler> ShaderResource::ShaderDescriptorSet::* map, std::string& error)
{
	bool ok = true;
	root[section].GetArray().ForEach([&](const DomElement& variable) {
		const std::string_view type = variable["type"].GetString();
		ShaderResource::ImageSampler image;
		image.Dimension = isSampler ? 0 : ImageDimension(type);
		if (!isSampler && image.Dimension == 0)
		{
			error = fmt::format("'{}' is a {}; the engine binds 1D, 2D and cube images", variable["name"].GetString(), type);
			return ok = false;
		}
		image.ArraySize = ArrayElements(variable);
		image.Name = std::string(variable["name"].GetString());
		image.Stages = stage;
		const uint32_t set = GetUInt(variable, "set");
		const uint32_t binding = GetUInt(variable, "binding");
		data.Resources[image.Name] = ShaderResourceDeclaration(image.Name, set, binding, image.ArraySize);
		MergeStages(SetOf(data, set).*map, binding, std::move(image));
		return true;
	});
	return ok;
}

} // namespace

bool AddStageReflection(std::string_view reflectJson, RHI::ShaderType stage, ShaderReflectionData& data, std::string& error)
{
	SimdjsonBridge::DomParser parser;
	const DomElement root = parser.Parse(std::string(reflectJson));
	if (!root.IsObject())
	{
		error = "spirv-cross gave no reflection";
		return false;
	}

	bool ok = true;
	root["entryPoints"].GetArray().ForEach([&](const DomElement& entry) {
		if (entry["name"].GetString() != "main")
		{
			error = fmt::format("entry point '{}': the engine calls \"main\"", entry["name"].GetString());
			return ok = false;
		}
		return true;
	});
	root["textures"].GetArray().ForEach([&](const DomElement& variable) {
		error = fmt::format("'{}' is a combined image sampler ({}); declare a texture and a sampler separately", variable["name"].GetString(),
			variable["type"].GetString());
		return ok = false;
	});
	if (!ok)
		return false;

	const DomElement types = root["types"];
	root["ubos"].GetArray().ForEach([&](const DomElement& block) {
		ShaderResource::UniformBuffer buffer;
		buffer.Name = std::string(block["name"].GetString());
		buffer.Stages = stage;
		const uint32_t size = GetUInt(block, "block_size");
		data.ShaderBuffers[buffer.Name] = MakeShaderBuffer(types, block["type"].GetString(), buffer.Name, size, "");
		MergeStages(SetOf(data, GetUInt(block, "set")).UniformBuffers, GetUInt(block, "binding"), std::move(buffer));
		return true;
	});
	root["ssbos"].GetArray().ForEach([&](const DomElement& block) {
		ShaderResource::StorageBuffer buffer;
		buffer.Name = std::string(block["name"].GetString());
		buffer.Stages = stage;
		buffer.ReadOnly = block["readonly"].GetBool(false) ? 1 : 0;
		auto& buffers = SetOf(data, GetUInt(block, "set")).StorageBuffers;
		const uint32_t binding = GetUInt(block, "binding");
		if (auto known = buffers.find(binding); known != buffers.end())
			known->second.ReadOnly = known->second.ReadOnly && buffer.ReadOnly; // written by any stage: writable
		MergeStages(buffers, binding, std::move(buffer));
		return true;
	});
	ok = AddImages(root, "separate_images", stage, false, data, &ShaderResource::ShaderDescriptorSet::SeparateTextures, error)
		&& AddImages(root, "separate_samplers", stage, true, data, &ShaderResource::ShaderDescriptorSet::SeparateSamplers, error)
		&& AddImages(root, "images", stage, false, data, &ShaderResource::ShaderDescriptorSet::StorageImages, error);
	if (!ok)
		return false;

	root["push_constants"].GetArray().ForEach([&](const DomElement& block) {
		const std::string name(block["name"].GetString());
		const std::string_view typeId = block["type"].GetString();
		const uint32_t size = BlockSize(types, typeId);
		if (size > MaxPushConstantBytes)
		{
			error = fmt::format("push block '{}' is {} bytes; at most {} are allowed", name, size, MaxPushConstantBytes);
			return ok = false;
		}
		if (data.PushConstantRanges.empty())
			data.PushConstantRanges.emplace_back();
		ShaderResource::PushConstantRange& range = data.PushConstantRanges.front();
		range.Stages |= uint32_t(stage);
		range.Size = std::max(range.Size, size);
		data.ShaderBuffers[name] = MakeShaderBuffer(types, typeId, name, range.Size, name + ".");
		return true;
	});
	return ok;
}

} // namespace Vorna::ShaderPacker
