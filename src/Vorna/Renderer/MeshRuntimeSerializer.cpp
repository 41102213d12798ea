#include "Vorna/Renderer/MeshRuntimeSerializer.h"

#include "Vorna/Animation/Animation.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Serialization/StreamReader.h"
#include "Vorna/Serialization/StreamWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

namespace Vorna {

namespace {

constexpr char Magic[4] = { 'V', 'N', 'M', 'S' };
constexpr const char* TransparentShader = "VornaPBR_Transparent";
constexpr const char* OpaqueShader = "VornaPBR_Static";

struct Section
{
	uint64_t Offset = 0; // from the block's start
	uint64_t Size = 0;   // bytes
};

// Bytes 8 to 135 of the block. The extension section's place lives in the first 16 reserved
// bytes, which older writers left zero.
struct BlockMetadata
{
	uint32_t Flags = 0;
	uint8_t Reserved[24] = {};
	uint32_t Padding = 0;
	Section Nodes;
	Section Submeshes;
	Section Materials;
	Section Vertices;
	Section Indices;
	Section Animation;

	Section GetExtension() const
	{
		Section extension;
		std::memcpy(&extension, Reserved, sizeof(extension));
		return extension;
	}
	void SetExtension(const Section& extension) { std::memcpy(Reserved, &extension, sizeof(extension)); }
};
static_assert(sizeof(BlockMetadata) == 128 && offsetof(BlockMetadata, Nodes) == 32, "the block header is 136 bytes");

// Reads one section of the block: the underlying stream, refusing every read past the section's
// end, so counts and lengths are checked against the section's recorded size.
class SectionReader : public StreamReader
{
public:
	SectionReader(StreamReader& stream, uint64_t begin, uint64_t end) : m_Stream(stream), m_End(end) { m_Stream.SetStreamPosition(begin); }

	bool IsStreamGood() const override { return !m_Failed && m_Stream.IsStreamGood(); }
	uint64_t GetStreamPosition() override { return m_Stream.GetStreamPosition(); }
	void SetStreamPosition(uint64_t position) override { m_Stream.SetStreamPosition(position); }
	bool ReadData(char* destination, uint64_t size) override
	{
		if (size > GetRemainingBytes())
		{
			MarkFailed();
			return false;
		}
		return m_Stream.ReadData(destination, size);
	}
	uint64_t GetStreamLength() override { return m_End; }
	uint64_t GetRemainingBytes() override
	{
		const uint64_t position = m_Stream.GetStreamPosition();
		return position < m_End ? m_End - position : 0;
	}

protected:
	void MarkFailed() override { m_Failed = true; }

private:
	StreamReader& m_Stream;
	uint64_t m_End;
	bool m_Failed = false;
};

// A counted array of plain records in one transfer.
template<typename T>
bool WritePlainArray(StreamWriter& stream, const std::vector<T>& elements)
{
	static_assert(std::is_trivially_copyable_v<T>);
	return stream.WriteRaw(uint32_t(elements.size())) &&
		   (elements.empty() || stream.WriteData(reinterpret_cast<const char*>(elements.data()), elements.size() * sizeof(T)));
}

template<typename T>
bool ReadPlainArray(StreamReader& stream, std::vector<T>& elements)
{
	static_assert(std::is_trivially_copyable_v<T>);
	uint32_t count = 0;
	if (!stream.ReadRaw(count) || uint64_t(count) > stream.GetRemainingBytes() / sizeof(T))
		return false;
	elements.resize(count);
	return count == 0 || stream.ReadData(reinterpret_cast<char*>(elements.data()), uint64_t(count) * sizeof(T));
}

// A counted array of records of at least `minimumSize` stored bytes each, so that a damaged
// count cannot allocate more than its section could hold.
template<typename T>
bool ReadRecords(StreamReader& stream, std::vector<T>& elements, uint64_t minimumSize)
{
	uint32_t count = 0;
	if (!stream.ReadRaw(count) || uint64_t(count) > stream.GetRemainingBytes() / minimumSize)
		return false;
	if (count == 0)
	{
		elements.clear();
		return true;
	}
	return stream.ReadArray(elements, count);
}

// Fewest stored bytes of a node (parent, two empty arrays, empty name, matrix), a submesh (five
// counts, two matrices, box, two empty names, flag) and a material (two empty names, colour,
// three floats, flag, four handles).
constexpr uint64_t MinimumNodeSize = 4 + 4 + 4 + 8 + 64;
constexpr uint64_t MinimumSubmeshSize = 20 + 128 + 24 + 16 + 1;
constexpr uint64_t MinimumMaterialSize = 16 + 12 + 12 + 1 + 32;

// Writes one section with `write` and records where it went.
template<typename Write>
bool WriteSection(StreamWriter& stream, uint64_t start, Section& section, Write write)
{
	const uint64_t before = stream.GetStreamPosition();
	section.Offset = before - start;
	const bool written = write();
	section.Size = stream.GetStreamPosition() - before;
	return written && stream.IsStreamGood();
}

MeshMaterial DescribeMaterial(AssetHandle handle, MeshMaterialExtension& extension)
{
	MeshMaterial record;
	const Ref<MaterialAsset> asset = AssetManager::GetAsset<MaterialAsset>(handle);
	if (!asset)
	{
		// The slot keeps its place; it reads back as a default opaque material.
		VN_CORE_WARN_TAG("Mesh", "Material {} of a packed mesh source is not available; the default is packed", uint64_t(handle));
		record.ShaderName = OpaqueShader;
		return record;
	}
	const Ref<Material>& material = asset->GetMaterial();
	record.MaterialName = material ? material->GetName() : std::string();
	record.ShaderName = asset->IsTransparent() ? TransparentShader : OpaqueShader;
	record.AlbedoColor = asset->GetAlbedoColor();
	record.Emission = asset->GetEmission();
	record.Metalness = asset->GetMetalness();
	record.Roughness = asset->GetRoughness();
	record.UseNormalMap = asset->IsUsingNormalMap();
	record.AlbedoMap = asset->GetAlbedoMapHandle();
	record.NormalMap = asset->GetNormalMapHandle();
	record.MetalnessMap = asset->GetMetalnessMapHandle();
	record.RoughnessMap = asset->GetRoughnessMapHandle();

	if (asset->IsTransparent())
	{
		extension.Transparency = asset->GetTransparency();
		extension.IOR = asset->GetIOR();
		extension.Transmission = asset->GetTransmission();
		extension.Thickness = asset->GetThickness();
		extension.AbsorptionColor = asset->GetAbsorptionColor();
	}
	extension.UVScale = asset->GetUVScale();
	extension.UVOffset = asset->GetUVOffset();
	extension.MaterialFlags = material ? material->GetFlags() : 0;
	return record;
}

bool WriteAnimationData(StreamWriter& stream, const MeshSource& source, uint32_t flags)
{
	if (flags & MeshRuntimeSerializer::HasSkeleton)
	{
		const Skeleton& skeleton = *source.GetSkeleton();
		if (!WritePlainArray(stream, source.GetBoneInfluences()) || !WritePlainArray(stream, source.GetBoneInfo()) ||
			!stream.WriteArray(skeleton.GetBoneNames()) || !WritePlainArray(stream, skeleton.GetParentBoneIndices()) ||
			!WritePlainArray(stream, skeleton.GetRestPoseTranslations()) || !WritePlainArray(stream, skeleton.GetRestPoseRotations()) ||
			!WritePlainArray(stream, skeleton.GetRestPoseScales()))
			return false;
	}

	uint32_t count = 0;
	for (const auto& [key, animation] : source.GetAnimationCache())
		count += animation ? 1 : 0;
	if (!stream.WriteRaw(count))
		return false;
	for (const auto& [key, animation] : source.GetAnimationCache())
	{
		if (!animation)
			continue;
		const uint32_t size = animation->GetDataSize();
		if (!stream.WriteRaw(key) || !stream.WriteRaw(animation->GetDuration()) || !stream.WriteRaw(animation->GetTrackCount()) ||
			!stream.WriteRaw(size) || (size > 0 && !stream.WriteData(static_cast<const char*>(animation->GetData()), size)))
			return false;
	}
	return true;
}

Ref<Shader> FindShader(const std::string& name)
{
	const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary();
	return library && library->GetShaders().contains(name) ? library->Get(name) : nullptr;
}

AssetHandle CreateMaterial(const MeshMaterial& record, const MeshMaterialExtension& extension)
{
	const bool transparent = record.ShaderName == TransparentShader;
	if (!transparent && record.ShaderName != OpaqueShader)
		VN_CORE_WARN_TAG("Mesh", "Packed material '{}' names unknown shader '{}'; it reads as opaque", record.MaterialName, record.ShaderName);

	// The named material is made in place (a copy would bake binding sets, impossible without a
	// graphics device), then the asset's defaults go under the stored values.
	const Ref<MaterialAsset> asset = Ref<MaterialAsset>::Create(transparent);
	asset->SetMaterial(Ref<Material>::Create(FindShader(transparent ? TransparentShader : OpaqueShader), record.MaterialName));
	asset->SetDefaults();
	asset->SetAlbedoColor(record.AlbedoColor);
	asset->SetEmission(record.Emission);
	asset->SetMetalness(record.Metalness);
	asset->SetRoughness(record.Roughness);
	asset->SetUseNormalMap(record.UseNormalMap);
	if (record.AlbedoMap)
		asset->SetAlbedoMap(record.AlbedoMap);
	if (record.NormalMap)
		asset->SetNormalMap(record.NormalMap);
	if (record.MetalnessMap)
		asset->SetMetalnessMap(record.MetalnessMap);
	if (record.RoughnessMap)
		asset->SetRoughnessMap(record.RoughnessMap);
	if (transparent)
	{
		asset->SetTransparency(extension.Transparency);
		asset->SetIOR(extension.IOR);
		asset->SetTransmission(extension.Transmission);
		asset->SetThickness(extension.Thickness);
		asset->SetAbsorptionColor(extension.AbsorptionColor);
	}
	asset->SetUVScale(extension.UVScale);
	asset->SetUVOffset(extension.UVOffset);
	if (asset->GetMaterial())
		asset->GetMaterial()->SetFlags(extension.MaterialFlags);
	return AssetManager::AddMemoryOnlyAsset(asset);
}

// Reads a damaged block's sections; every failure names what was wrong for the one error line.
class BlockReader
{
public:
	BlockReader(StreamReader& stream, uint64_t start, uint64_t limit) : m_Stream(stream), m_Start(start), m_Limit(limit) {}

	Ref<MeshSource> Read(std::string& error)
	{
		char magic[4] = {};
		uint32_t version = 0;
		if (m_Limit < MeshRuntimeSerializer::HeaderSize || !m_Stream.ReadData(magic, 4) || !m_Stream.ReadRaw(version))
			return Fail(error, "the block is shorter than its header");
		if (std::memcmp(magic, Magic, 4) != 0)
			return Fail(error, "the block is not a mesh source block");
		if (version != MeshRuntimeSerializer::Version)
			return Fail(error, "version " + std::to_string(version) + " is not supported");
		if (!m_Stream.ReadRaw(m_Metadata))
			return Fail(error, "the block is shorter than its header");

		m_Source = Ref<MeshSource>::Create();
		m_Source->SetRuntime(true);
		const uint32_t flags = m_Metadata.Flags;
		if (!ReadSection(m_Metadata.Nodes, "nodes", error, [&](StreamReader& s) { return ReadRecords(s, m_Source->GetNodes(), MinimumNodeSize); }) ||
			!ReadSection(m_Metadata.Submeshes, "submeshes", error, [&](StreamReader& s) { return ReadRecords(s, m_Source->GetSubmeshes(), MinimumSubmeshSize); }) ||
			!ReadSection(m_Metadata.Vertices, "vertices", error, [&](StreamReader& s) { return ReadPlainArray(s, m_Source->GetVertices()); }) ||
			!ReadSection(m_Metadata.Indices, "indices", error, [&](StreamReader& s) { return ReadPlainArray(s, m_Source->GetIndices()); }))
			return nullptr;

		std::vector<MeshMaterial> materials;
		std::vector<MeshMaterialExtension> extensions;
		if ((flags & MeshRuntimeSerializer::HasMaterials) &&
			!ReadSection(m_Metadata.Materials, "materials", error, [&](StreamReader& s) { return ReadRecords(s, materials, MinimumMaterialSize); }))
			return nullptr;
		if ((flags & MeshRuntimeSerializer::HasMaterialExtension) &&
			!ReadSection(m_Metadata.GetExtension(), "material extension", error, [&](StreamReader& s) { return ReadPlainArray(s, extensions); }))
			return nullptr;
		if (!extensions.empty() && extensions.size() != materials.size())
			return Fail(error, "the material extension does not match the materials");
		if ((flags & (MeshRuntimeSerializer::HasAnimations | MeshRuntimeSerializer::HasSkeleton)) &&
			!ReadSection(m_Metadata.Animation, "animation data", error, [&](StreamReader& s) { return ReadAnimationData(s, flags, error); }))
			return nullptr;

		// Materials last: nothing is registered with the asset manager for a block that fails.
		for (size_t i = 0; i < materials.size(); ++i)
			m_Source->GetMaterials().push_back(CreateMaterial(materials[i], i < extensions.size() ? extensions[i] : MeshMaterialExtension{}));
		return m_Source;
	}

private:
	Ref<MeshSource> Fail(std::string& error, std::string reason)
	{
		if (error.empty())
			error = std::move(reason);
		return nullptr;
	}

	template<typename Read>
	bool ReadSection(const Section& section, const char* name, std::string& error, Read read)
	{
		if (section.Offset < MeshRuntimeSerializer::HeaderSize || section.Offset > m_Limit || section.Size > m_Limit - section.Offset)
		{
			Fail(error, std::string("the ") + name + " section lies outside the block");
			return false;
		}
		SectionReader reader(m_Stream, m_Start + section.Offset, m_Start + section.Offset + section.Size);
		if (!read(reader) || !reader.IsStreamGood())
		{
			Fail(error, std::string("the ") + name + " section is damaged");
			return false;
		}
		return true;
	}

	bool ReadAnimationData(StreamReader& stream, uint32_t flags, std::string& error)
	{
		if (flags & MeshRuntimeSerializer::HasSkeleton)
		{
			std::vector<std::string> names;
			std::vector<uint32_t> parents;
			std::vector<glm::vec3> translations;
			std::vector<glm::quat> rotations;
			std::vector<float> scales;
			if (!ReadPlainArray(stream, m_Source->GetBoneInfluences()) || !ReadPlainArray(stream, m_Source->GetBoneInfo()) ||
				!stream.ReadArray(names) || !ReadPlainArray(stream, parents) || !ReadPlainArray(stream, translations) ||
				!ReadPlainArray(stream, rotations) || !ReadPlainArray(stream, scales))
				return false;
			auto skeleton = std::make_unique<Skeleton>();
			if (!skeleton->SetBones(std::move(names), std::move(parents), translations, rotations, scales))
			{
				Fail(error, "the skeleton's bone arrays do not agree");
				return false;
			}
			m_Source->SetSkeleton(std::move(skeleton));
		}

		uint32_t count = 0;
		if (!stream.ReadRaw(count))
			return false;
		for (uint32_t clip = 0; clip < count; ++clip)
		{
			uint64_t key = 0;
			float duration = 0.0f;
			uint32_t trackCount = 0, size = 0;
			if (!stream.ReadRaw(key) || !stream.ReadRaw(duration) || !stream.ReadRaw(trackCount) || !stream.ReadRaw(size))
				return false;
			if (size > stream.GetRemainingBytes())
			{
				Fail(error, "clip data runs past the animation section");
				return false;
			}

			std::unique_ptr<Animation>& entry = m_Source->GetAnimationCache()[key];
			if (!entry)
				entry = std::make_unique<Animation>(m_Source->GetSkeleton(), 0.0f, 0, nullptr);
			void* data = Animation::AllocateData(size);
			if (size > 0 && !stream.ReadData(static_cast<char*>(data), size))
			{
				Animation::FreeData(data);
				return false;
			}
			std::string reason;
			if (Animation::IsValidData(data, size, reason))
				*entry = Animation(entry->GetSkeleton(), duration, trackCount, data);
			else
			{
				// The clip alone is lost: its placeholder stays and the rest of the block reads on.
				VN_CORE_ERROR_TAG("Mesh", "Failed to deserialize animation: {0}", reason);
				Animation::FreeData(data);
			}
		}
		return true;
	}

	StreamReader& m_Stream;
	uint64_t m_Start;
	uint64_t m_Limit;
	BlockMetadata m_Metadata;
	Ref<MeshSource> m_Source;
};

} // namespace

void MeshMaterial::Serialize(StreamWriter* stream, const MeshMaterial& material)
{
	stream->WriteString(material.MaterialName);
	stream->WriteString(material.ShaderName);
	stream->WriteRaw(material.AlbedoColor);
	stream->WriteRaw(material.Emission);
	stream->WriteRaw(material.Metalness);
	stream->WriteRaw(material.Roughness);
	stream->WriteRaw<uint8_t>(material.UseNormalMap ? 1 : 0);
	stream->WriteRaw(material.AlbedoMap);
	stream->WriteRaw(material.NormalMap);
	stream->WriteRaw(material.MetalnessMap);
	stream->WriteRaw(material.RoughnessMap);
}

void MeshMaterial::Deserialize(StreamReader* stream, MeshMaterial& material)
{
	uint8_t useNormalMap = 0;
	stream->ReadString(material.MaterialName) && stream->ReadString(material.ShaderName) && stream->ReadRaw(material.AlbedoColor) &&
		stream->ReadRaw(material.Emission) && stream->ReadRaw(material.Metalness) && stream->ReadRaw(material.Roughness) &&
		stream->ReadRaw(useNormalMap) && stream->ReadRaw(material.AlbedoMap) && stream->ReadRaw(material.NormalMap) &&
		stream->ReadRaw(material.MetalnessMap) && stream->ReadRaw(material.RoughnessMap);
	material.UseNormalMap = useNormalMap != 0;
}

bool MeshRuntimeSerializer::WriteBlock(const MeshSource& source, StreamWriter& stream)
{
	const uint64_t start = stream.GetStreamPosition();
	BlockMetadata metadata;
	if (!source.GetMaterials().empty())
		metadata.Flags |= HasMaterials | HasMaterialExtension;
	for (const auto& [key, animation] : source.GetAnimationCache())
	{
		if (animation)
			metadata.Flags |= HasAnimations;
	}
	if (source.HasSkeleton())
		metadata.Flags |= HasSkeleton;

	if (!stream.WriteData(Magic, 4) || !stream.WriteRaw(Version) || !stream.WriteZero(sizeof(BlockMetadata)))
		return false;

	bool written = WriteSection(stream, start, metadata.Nodes, [&] { return stream.WriteArray(source.GetNodes()); }) &&
				   WriteSection(stream, start, metadata.Submeshes, [&] { return stream.WriteArray(source.GetSubmeshes()); });

	std::vector<MeshMaterial> materials;
	std::vector<MeshMaterialExtension> extensions(source.GetMaterials().size());
	for (size_t i = 0; i < source.GetMaterials().size(); ++i)
		materials.push_back(DescribeMaterial(source.GetMaterials()[i], extensions[i]));
	if (written && (metadata.Flags & HasMaterials))
		written = WriteSection(stream, start, metadata.Materials, [&] { return stream.WriteArray(materials); });

	written = written && WriteSection(stream, start, metadata.Vertices, [&] { return WritePlainArray(stream, source.GetVertices()); }) &&
			  WriteSection(stream, start, metadata.Indices, [&] { return WritePlainArray(stream, source.GetIndices()); });
	if (written && (metadata.Flags & (HasAnimations | HasSkeleton)))
		written = WriteSection(stream, start, metadata.Animation, [&] { return WriteAnimationData(stream, source, metadata.Flags); });
	if (written && (metadata.Flags & HasMaterialExtension))
	{
		Section extension;
		written = WriteSection(stream, start, extension, [&] { return WritePlainArray(stream, extensions); });
		metadata.SetExtension(extension);
	}
	if (!written)
		return false;

	const uint64_t end = stream.GetStreamPosition();
	stream.SetStreamPosition(start + 8);
	stream.WriteRaw(metadata);
	stream.SetStreamPosition(end);
	return stream.IsStreamGood();
}

Ref<MeshSource> MeshRuntimeSerializer::ReadBlock(StreamReader& stream, uint64_t limit)
{
	const uint64_t start = stream.GetStreamPosition();
	const uint64_t available = stream.GetRemainingBytes();
	limit = limit == 0 ? available : std::min(limit, available);

	std::string error;
	Ref<MeshSource> source = BlockReader(stream, start, limit).Read(error);
	if (!source)
		VN_CORE_ERROR_TAG("Mesh", "Could not read a mesh source from the asset pack: {}", error);
	return source;
}

bool MeshRuntimeSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info)
{
	info.Offset = stream.GetStreamPosition();
	const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(handle);
	if (!source)
	{
		VN_CORE_ERROR_TAG("Mesh", "Mesh source {} is not available for the asset pack", uint64_t(handle));
		return false;
	}
	const bool written = WriteBlock(*source, stream);
	info.Size = stream.GetStreamPosition() - info.Offset;
	if (!written)
		VN_CORE_ERROR_TAG("Mesh", "Could not write mesh source {} to the asset pack", uint64_t(handle));
	return written;
}

Ref<MeshSource> MeshRuntimeSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info)
{
	stream.SetStreamPosition(info.PackedOffset);
	return ReadBlock(stream, info.PackedSize);
}

} // namespace Vorna
