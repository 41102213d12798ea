#include "Vorna/Animation/Animation.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MeshRuntimeSerializer.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Serialization/MemoryStreamReader.h"
#include "Vorna/Serialization/MemoryStreamWriter.h"

#include "Asset/AssetSerializerFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Vorna {

namespace {

constexpr char ClipPayload[] = "two tracks of samples";

size_t Count(const std::string& text, const std::string& what)
{
	size_t count = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		++count;
	return count;
}

template<typename T>
T ReadAt(const std::vector<char>& bytes, size_t offset)
{
	T value{};
	std::memcpy(&value, bytes.data() + offset, sizeof(T));
	return value;
}

template<typename T>
void WriteAt(std::vector<char>& bytes, size_t offset, T value)
{
	std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Packs with the renderer's shader library (so materials keep their parameters) in a project
// served by a fake asset manager.
class MeshRuntimeSerializerTest : public TestSupport::RendererAssetSerializerFixture
{
protected:
	// 2 submeshes, 3 nodes, a 2-bone skeleton with influences, one clip beside a failed import,
	// an opaque material with an albedo map and a transparent one.
	static Ref<MeshSource> MakeFixture()
	{
		Ref<MeshSource> source = Ref<MeshSource>::Create();
		for (int i = 0; i < 6; ++i)
		{
			Vertex& vertex = source->GetVertices().emplace_back();
			vertex.Position = { float(i), 1.0f, -float(i) };
			vertex.Normal = { 0, 1, 0 };
			vertex.Tangent = { 1, 0, 0 };
			vertex.Binormal = { 0, 0, float(i % 2 ? 1 : -1) };
			vertex.Texcoord = { 0.5f * float(i), 0.25f };
			source->GetBoneInfluences().push_back({ { 0, 1, 0, 0 }, { 0.75f, 0.25f, 0, 0 } });
		}
		source->GetIndices() = { { 0, 1, 2 }, { 0, 2, 1 } };
		for (uint32_t i = 0; i < 2; ++i)
		{
			Submesh& submesh = source->GetSubmeshes().emplace_back();
			submesh.BaseVertex = 3 * i;
			submesh.BaseIndex = 3 * i;
			submesh.MaterialIndex = i;
			submesh.IndexCount = 3;
			submesh.VertexCount = 3;
			submesh.Transform[3] = glm::vec4(1.0f, 2.0f, float(i), 1.0f);
			submesh.LocalTransform[0][0] = 2.0f;
			submesh.BoundingBox = { glm::vec3(-1.0f * float(i)), glm::vec3(3.0f) };
			submesh.NodeName = "Node" + std::to_string(i + 1);
			submesh.MeshName = "Part" + std::to_string(i);
			submesh.IsRigged = i == 1;
		}
		source->GetNodes() = { { MeshNode::NoParent, { 1, 2 }, {}, "Root", glm::mat4(1.0f) },
							   { 0, {}, { 0 }, "Node1", glm::mat4(2.0f) },
							   { 0, {}, { 1 }, "Node2", glm::mat4(3.0f) } };
		source->GetBoneInfo() = { { glm::mat4(1.0f), 0 }, { glm::mat4(0.5f), 1 } };

		auto skeleton = std::make_unique<Skeleton>();
		EXPECT_TRUE(skeleton->SetBones({ "Hip", "Knee" }, { Skeleton::NullIndex, 0 }, { { 0, 1, 0 }, { 0, -0.5f, 0 } },
									   { glm::quat(1, 0, 0, 0), glm::quat(0, 1, 0, 0) }, { 1.0f, 0.5f }));
		source->SetSkeleton(std::move(skeleton));
		source->GetAnimationCache()[MeshSource::GetAnimationKey("Walk", {})] =
			std::make_unique<Animation>(source->GetSkeleton(), 1.5f, 2, Animation::MakeData(ClipPayload, sizeof(ClipPayload)));
		source->GetAnimationCache()[MeshSource::GetAnimationKey("Missing", {})] = nullptr;

		const Ref<MaterialAsset> opaque = Ref<MaterialAsset>::Create(false);
		opaque->SetAlbedoColor({ 0.1f, 0.2f, 0.3f });
		opaque->SetRoughness(0.9f);
		opaque->SetUseNormalMap(true);
		opaque->SetAlbedoMap(AssetHandle(555));
		const Ref<MaterialAsset> glass = Ref<MaterialAsset>::Create(true);
		glass->SetTransparency(0.25f);
		glass->SetIOR(1.33f);
		glass->SetUVScale({ 2.0f, 3.0f });
		glass->GetMaterial()->SetFlags(16);
		source->GetMaterials() = { AssetManager::AddMemoryOnlyAsset(opaque), AssetManager::AddMemoryOnlyAsset(glass) };
		return source;
	}

	static std::vector<char> WriteToMemory(const MeshSource& source)
	{
		Buffer buffer;
		MemoryStreamWriter writer(buffer, 1 << 16);
		EXPECT_TRUE(MeshRuntimeSerializer::WriteBlock(source, writer));
		const char* data = reinterpret_cast<const char*>(buffer.Data);
		std::vector<char> bytes(data, data + writer.GetStreamPosition());
		buffer.Release();
		return bytes;
	}

	static Ref<MeshSource> ReadFromMemory(std::vector<char> bytes)
	{
		const Buffer buffer(bytes.data(), bytes.size());
		MemoryStreamReader reader(buffer);
		return MeshRuntimeSerializer::ReadBlock(reader);
	}
};

} // namespace

// Written into a file behind 5 other bytes, so that every offset counts from the block's start.
TEST_F(MeshRuntimeSerializerTest, AFixtureSourceSurvivesThePackFieldByField)
{
	const Ref<MeshSource> written = MakeFixture();
	const AssetHandle handle = AssetManager::AddMemoryOnlyAsset(written);
	const std::filesystem::path path = m_Root / "Mesh.vpack";
	AssetSerializationInfo info;
	{
		FileStreamWriter stream(path);
		stream.WriteData("extra", 5);
		ASSERT_TRUE(MeshRuntimeSerializer::SerializeToAssetPack(handle, stream, info));
	}
	EXPECT_EQ(info.Offset, 5u);
	const std::string file = TestSupport::ReadTextFile(path);
	const std::vector<char> block(file.begin() + 5, file.end());
	ASSERT_EQ(block.size(), info.Size);
	EXPECT_EQ(std::string(block.data(), 8), std::string("\x56\x4E\x4D\x53\x01\x00\x00\x00", 8));
	EXPECT_EQ(ReadAt<uint32_t>(block, 8), 1u | 2u | 4u | 8u);
	EXPECT_EQ(ReadAt<uint64_t>(block, 40), 136u);

	FileStreamReader stream(path);
	AssetPackFile::AssetInfo entry;
	entry.PackedOffset = info.Offset;
	entry.PackedSize = info.Size;
	const Ref<MeshSource> read = MeshRuntimeSerializer::DeserializeFromAssetPack(stream, entry);
	ASSERT_TRUE(read);
	EXPECT_TRUE(read->IsRuntime());
	EXPECT_EQ(read->Handle, AssetHandle(0));

	ASSERT_EQ(read->GetNodes().size(), 3u);
	for (size_t i = 0; i < 3; ++i)
	{
		const MeshNode &a = written->GetNodes()[i], &b = read->GetNodes()[i];
		EXPECT_TRUE(a.Parent == b.Parent && a.Children == b.Children && a.Submeshes == b.Submeshes && a.Name == b.Name && a.LocalTransform == b.LocalTransform)
			<< "node " << i;
	}
	ASSERT_EQ(read->GetSubmeshes().size(), 2u);
	for (size_t i = 0; i < 2; ++i)
	{
		const Submesh &a = written->GetSubmeshes()[i], &b = read->GetSubmeshes()[i];
		EXPECT_TRUE(a.BaseVertex == b.BaseVertex && a.BaseIndex == b.BaseIndex && a.MaterialIndex == b.MaterialIndex && a.IndexCount == b.IndexCount &&
					a.VertexCount == b.VertexCount && a.Transform == b.Transform && a.LocalTransform == b.LocalTransform &&
					a.BoundingBox.Min == b.BoundingBox.Min && a.BoundingBox.Max == b.BoundingBox.Max && a.NodeName == b.NodeName &&
					a.MeshName == b.MeshName && a.IsRigged == b.IsRigged)
			<< "submesh " << i;
	}
	const auto sameBytes = [](const auto& a, const auto& b) {
		return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
	};
	EXPECT_TRUE(sameBytes(read->GetVertices(), written->GetVertices()));
	EXPECT_TRUE(sameBytes(read->GetIndices(), written->GetIndices()));
	EXPECT_TRUE(sameBytes(read->GetBoneInfluences(), written->GetBoneInfluences()));
	EXPECT_TRUE(sameBytes(read->GetBoneInfo(), written->GetBoneInfo()));

	ASSERT_TRUE(read->GetSkeleton());
	const Skeleton &skeletonA = *written->GetSkeleton(), &skeletonB = *read->GetSkeleton();
	EXPECT_EQ(skeletonB.GetBoneNames(), skeletonA.GetBoneNames());
	EXPECT_EQ(skeletonB.GetParentBoneIndices(), skeletonA.GetParentBoneIndices());
	EXPECT_EQ(skeletonB.GetRestPoseTranslations(), skeletonA.GetRestPoseTranslations());
	EXPECT_EQ(skeletonB.GetRestPoseRotations(), skeletonA.GetRestPoseRotations());
	EXPECT_EQ(skeletonB.GetRestPoseScales(), skeletonA.GetRestPoseScales());

	// The failed import is not packed.
	ASSERT_EQ(read->GetAnimationCache().size(), 1u);
	const auto& [key, clip] = *read->GetAnimationCache().begin();
	EXPECT_EQ(key, MeshSource::GetAnimationKey("Walk", {}));
	ASSERT_TRUE(clip && clip->GetData());
	EXPECT_EQ(clip->GetDuration(), 1.5f);
	EXPECT_EQ(clip->GetTrackCount(), 2u);
	EXPECT_EQ(clip->GetSkeleton(), read->GetSkeleton());
	EXPECT_EQ(std::memcmp(static_cast<const char*>(clip->GetData()) + Animation::HeaderSize, ClipPayload, sizeof(ClipPayload)), 0);

	// Materials come back as new memory-only assets with the stored values and map handles.
	ASSERT_EQ(read->GetMaterials().size(), 2u);
	EXPECT_NE(read->GetMaterials()[0], written->GetMaterials()[0]);
	const Ref<MaterialAsset> opaque = AssetManager::GetAsset<MaterialAsset>(read->GetMaterials()[0]);
	const Ref<MaterialAsset> glass = AssetManager::GetAsset<MaterialAsset>(read->GetMaterials()[1]);
	ASSERT_TRUE(opaque && glass);
	EXPECT_FALSE(opaque->IsTransparent());
	EXPECT_EQ(opaque->GetAlbedoColor(), glm::vec3(0.1f, 0.2f, 0.3f));
	EXPECT_EQ(opaque->GetRoughness(), 0.9f);
	EXPECT_TRUE(opaque->IsUsingNormalMap());
	EXPECT_EQ(opaque->GetAlbedoMapHandle(), AssetHandle(555));
	EXPECT_EQ(opaque->GetNormalMapHandle(), AssetHandle(0));
	EXPECT_TRUE(glass->IsTransparent());
	EXPECT_EQ(glass->GetMaterial()->GetShader()->GetName(), "VornaPBR_Transparent");
	EXPECT_EQ(glass->GetTransparency(), 0.25f);
	EXPECT_EQ(glass->GetIOR(), 1.33f);
	EXPECT_EQ(glass->GetUVScale(), glm::vec2(2.0f, 3.0f));
	EXPECT_EQ(glass->GetMaterial()->GetFlags(), 16u);
}

TEST_F(MeshRuntimeSerializerTest, FlagsAndSectionsFollowWhatTheSourceHas)
{
	MeshSource bare;
	bare.GetVertices().resize(3);
	bare.GetIndices() = { { 0, 1, 2 } };
	std::vector<char> block = WriteToMemory(bare);
	EXPECT_EQ(ReadAt<uint32_t>(block, 8), 0u);
	for (size_t field : { 72, 80, 120, 128 })
		EXPECT_EQ(ReadAt<uint64_t>(block, field), 0u) << "field at " << field;
	// The block ends with the index buffer.
	EXPECT_EQ(ReadAt<uint64_t>(block, 104) + ReadAt<uint64_t>(block, 112), block.size());

	// A failed import alone sets no clip flag; a skeleton alone writes a clip count of 0.
	bare.GetAnimationCache()[7] = nullptr;
	EXPECT_EQ(ReadAt<uint32_t>(WriteToMemory(bare), 8), 0u);
	bare.SetSkeleton(std::make_unique<Skeleton>());
	block = WriteToMemory(bare);
	EXPECT_EQ(ReadAt<uint32_t>(block, 8), 4u);
	EXPECT_EQ(ReadAt<uint32_t>(block, block.size() - 4), 0u);
	const Ref<MeshSource> read = ReadFromMemory(block);
	ASSERT_TRUE(read);
	EXPECT_TRUE(read->HasSkeleton());
	EXPECT_TRUE(read->GetAnimationCache().empty());
}

TEST_F(MeshRuntimeSerializerTest, AFailedStreamFailsTheWriter)
{
	const Ref<MeshSource> source = MakeFixture();
	Buffer buffer;
	MemoryStreamWriter tooSmall(buffer, 300);
	EXPECT_FALSE(MeshRuntimeSerializer::WriteBlock(*source, tooSmall));
	buffer.Release();

	FileStreamWriter stream(m_Root / "Unused.vpack");
	AssetSerializationInfo info;
	EXPECT_FALSE(MeshRuntimeSerializer::SerializeToAssetPack(AssetHandle(404), stream, info));
}

// Each damage gives no source and one error line; a clip whose tag is damaged loses only itself.
TEST_F(MeshRuntimeSerializerTest, DamagedBlocksAreRefusedWithOneErrorLine)
{
	const std::vector<char> good = WriteToMemory(*MakeFixture());
	const uint64_t animationOffset = ReadAt<uint64_t>(good, 120);
	const uint64_t animationSize = ReadAt<uint64_t>(good, 128);
	const size_t tag = std::string(good.data(), good.size()).find("VNAC");
	ASSERT_NE(tag, std::string::npos);

	struct DamageCase
	{
		std::string Name;
		std::function<void(std::vector<char>&)> Damage;
	};
	const std::vector<DamageCase> cases = {
		{ "wrong magic", [](std::vector<char>& b) { b[0] = 'X'; } },
		{ "version 2", [](std::vector<char>& b) { WriteAt<uint32_t>(b, 4, 2); } },
		{ "cut inside the header", [](std::vector<char>& b) { b.resize(100); } },
		{ "node count beyond its section", [](std::vector<char>& b) { WriteAt<uint32_t>(b, 136, 1000000); } },
		{ "vertex section beyond the block", [](std::vector<char>& b) { WriteAt<uint64_t>(b, 96, uint64_t(1) << 62); } },
		{ "section offset inside the header", [](std::vector<char>& b) { WriteAt<uint64_t>(b, 56, 8); } },
		{ "truncated clip", [&](std::vector<char>& b) { WriteAt<uint64_t>(b, 128, animationSize - 4); } },
		{ "cut before the animation data", [&](std::vector<char>& b) { b.resize(animationOffset); } },
	};
	for (const DamageCase& c : cases)
	{
		std::vector<char> bytes = good;
		c.Damage(bytes);
		const size_t errorsBefore = Count(CoreLog(), "] [error] ");
		EXPECT_FALSE(ReadFromMemory(bytes)) << c.Name;
		EXPECT_EQ(Count(CoreLog(), "] [error] ") - errorsBefore, 1u) << c.Name;
	}

	std::vector<char> bytes = good;
	bytes[tag] = 'X';
	const size_t before = Count(CoreLog(), "Failed to deserialize animation: ");
	const Ref<MeshSource> read = ReadFromMemory(bytes);
	ASSERT_TRUE(read);
	EXPECT_EQ(Count(CoreLog(), "Failed to deserialize animation: ") - before, 1u);
	const auto& [key, placeholder] = *read->GetAnimationCache().begin();
	EXPECT_EQ(key, MeshSource::GetAnimationKey("Walk", {}));
	ASSERT_TRUE(placeholder);
	EXPECT_EQ(placeholder->GetData(), nullptr);
	EXPECT_EQ(placeholder->GetDuration(), 0.0f);
}

} // namespace Vorna
