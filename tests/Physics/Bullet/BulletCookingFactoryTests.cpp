#include "Vorna/Physics/Bullet/BulletCookedShape.h"
#include "Vorna/Physics/Bullet/BulletCookingFactory.h"
#include "Vorna/Physics/MeshCookingFactory.h"

#include "MeshColliderFixture.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

namespace Vorna {

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

template<typename T>
T ReadAt(const std::string& bytes, size_t offset)
{
	T value;
	std::memcpy(&value, bytes.data() + offset, sizeof(T));
	return value;
}

template<typename T>
void WriteAt(std::string& bytes, size_t offset, T value)
{
	std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

Buffer Bytes(std::initializer_list<uint8_t> values)
{
	Buffer buffer;
	buffer.Allocate(values.size());
	std::memcpy(buffer.Data, std::data(values), values.size());
	return buffer;
}

} // namespace

using MeshColliderFileTest = TestSupport::MeshColliderFixture;
using MeshCookingTest = TestSupport::MeshColliderFixture;

// The layout other sessions read: magic, type, format tag, count, then 72-byte record headers.
TEST_F(MeshColliderFileTest, HalvesRoundTripInTheDocumentedLayout)
{
	MeshColliderData half;
	half.Type = MeshColliderType::Convex;
	half.Submeshes.emplace_back(); // skipped: no bytes, all-zero transform
	SubmeshColliderData& cooked = half.Submeshes.emplace_back();
	cooked.ColliderData = Bytes({ 1, 2, 3 });
	cooked.Transform = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
	const std::filesystem::path path = m_Root / "Mesh-1-Simple.vmc";
	ASSERT_TRUE(MeshCookingFactory::SerializeMeshCollider(path, half));

	const std::string bytes = ReadAll(path);
	ASSERT_EQ(bytes.size(), 16u + 72u + 72u + 3u);
	EXPECT_EQ(bytes.substr(0, 8), std::string("VornaMC\0", 8));
	EXPECT_EQ(uint8_t(bytes[8]), 1);
	EXPECT_EQ(ReadAt<uint32_t>(bytes, 12), 2u);
	EXPECT_EQ(ReadAt<uint64_t>(bytes, 16 + 64), 0u) << "skipped record";
	EXPECT_EQ(ReadAt<float>(bytes, 16 + 72 + 48), 1.0f) << "column 3 holds the translation";
	EXPECT_EQ(ReadAt<uint64_t>(bytes, 16 + 72 + 64), 3u);

	MeshColliderData read;
	ASSERT_TRUE(MeshCookingFactory::DeserializeMeshCollider(path, read));
	EXPECT_EQ(read.Type, MeshColliderType::Convex);
	ASSERT_EQ(read.Submeshes.size(), 2u);
	EXPECT_EQ(read.Submeshes[0].ColliderData.Size, 0u);
	EXPECT_EQ(read.Submeshes[0].Transform, glm::mat4(0.0f));
	EXPECT_EQ(read.Submeshes[1].Transform, cooked.Transform);
	ASSERT_EQ(read.Submeshes[1].ColliderData.Size, 3u);
	EXPECT_EQ(read.Submeshes[1].ColliderData.Data[2], 3);

	MeshColliderData empty;
	ASSERT_TRUE(MeshCookingFactory::SerializeMeshCollider(m_Root / "empty.vmc", empty));
	EXPECT_EQ(std::filesystem::file_size(m_Root / "empty.vmc"), 16u);
}

// A cache folder that cannot be made (a file is in its way): the write fails, the half is emptied,
// and cooking reports the half as failed instead of success.
TEST_F(MeshColliderFileTest, AWriteThatFailsEmptiesTheHalfAndFailsTheCook)
{
	MeshColliderData half;
	half.Submeshes.emplace_back().ColliderData = Bytes({ 9 });
	WriteAll(m_Root / "blocked", "a file, not a folder");
	EXPECT_FALSE(MeshCookingFactory::SerializeMeshCollider(m_Root / "blocked" / "Mesh-2-Complex.vmc", half));
	EXPECT_TRUE(half.Submeshes.empty());
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("Failed to write collider to"), std::string::npos);

	std::filesystem::create_directories(m_Root / "Cache");
	WriteAll(m_Root / "Cache" / "Colliders", "in the way of the collider folder");
	Ref<MeshColliderAsset> collider = AddCollider(AddMesh({ TestSupport::BoxSubmesh(glm::vec3(1.0f)) }));
	EXPECT_EQ(Factory().CookMesh(collider), CookingResults(ECookingResult::Failure, ECookingResult::Failure));
	EXPECT_FALSE(Cache().Exists(collider));
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("Failed to cook simple collider mesh, aborting..."), std::string::npos);
}

// Every damaged or stale file is cooked again and rewritten; the result is as from a cold cook.
TEST_F(MeshCookingTest, DamagedOrStaleFilesAreCookedAgain)
{
	const AssetHandle mesh = AddMesh({ TestSupport::BoxSubmesh(glm::vec3(1.0f)) });
	Ref<MeshColliderAsset> collider = AddCollider(mesh);
	const std::filesystem::path simple = MeshCookingFactory::GetSimpleColliderPath(collider->Handle);
	ASSERT_EQ(Factory().CookMesh(collider), CookingResults(ECookingResult::Success, ECookingResult::Success));
	const std::string good = ReadAll(simple);

	struct DamageCase
	{
		const char* Name;
		std::function<void(std::string&)> Damage; // on the simple file's bytes
		std::function<void()> Edit;               // on the mesh or the collider instead
	};
	const DamageCase cases[] = {
		{ "eighth byte not 0", [](std::string& b) { b[7] = 'X'; }, nullptr },
		{ "no format tag", [](std::string& b) { b[9] = 0; }, nullptr },
		{ "truncated record", [](std::string& b) { b.resize(16 + 40); }, nullptr },
		{ "S past the end", [](std::string& b) { WriteAt<uint64_t>(b, 16 + 64, b.size()); }, nullptr },
		{ "count past the end", [](std::string& b) { WriteAt<uint32_t>(b, 12, 0xFFFFFFFFu); }, nullptr },
		{ "CRC mismatch", [](std::string& b) { b[b.size() - 1] ^= 0x40; }, nullptr },
		{ "type of the other half", [](std::string& b) { b[8] = 0; }, nullptr },
		{ "stale source hash: a vertex moved", nullptr, [this] { const_cast<Vertex&>(Source->GetVertices()[0]).Position.x = -1.5f; } },
		{ "stale source hash: collider scale", nullptr, [&collider] { collider->ColliderScale = glm::vec3(2.0f); } },
	};
	for (const DamageCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		if (c.Damage)
		{
			std::string bytes = good;
			c.Damage(bytes);
			WriteAll(simple, bytes);
		}
		else
			c.Edit();
		const uint64_t before = BulletCookingFactory::GetCookCount();
		EXPECT_EQ(Factory().CookMesh(collider), CookingResults(ECookingResult::Success, ECookingResult::Success));
		EXPECT_GE(BulletCookingFactory::GetCookCount(), before + 1);
		MeshColliderData reread;
		EXPECT_TRUE(MeshCookingFactory::DeserializeMeshCollider(simple, reread));
		if (c.Damage)
		{
			EXPECT_EQ(ReadAll(simple), good);
		}
	}
}

TEST_F(MeshCookingTest, CookedShapeBytesRefuseEveryDamage)
{
	BulletCookedShape shape;
	shape.ShapeKind = BulletCookedShape::Kind::TriangleMesh;
	shape.SourceHash = 77;
	shape.Points = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 1 } };
	shape.Indices = { 0, 2, 1 };
	Buffer bytes = shape.Encode();
	BulletCookedShape decoded;
	std::string error;
	ASSERT_TRUE(BulletCookedShape::Decode(bytes, decoded, error)) << error;
	EXPECT_EQ(decoded.SourceHash, 77u);
	EXPECT_EQ(decoded.Indices, shape.Indices);

	const std::pair<const char*, std::function<void(Buffer&)>> damages[] = {
		{ "payload bit", [](Buffer& b) { b.Data[b.Size - 4] ^= 1; } },
		{ "index past the points with a matching checksum", [&](Buffer& b) {
			 BulletCookedShape bad = shape;
			 bad.Indices[1] = 3;
			 b.Release();
			 b = bad.Encode();
		 } },
		{ "count larger than the bytes", [](Buffer& b) { b.Data[24] = 200; } },
		{ "tag", [](Buffer& b) { b.Data[0] = 'X'; } },
	};
	for (const auto& [name, damage] : damages)
	{
		SCOPED_TRACE(name);
		Buffer copy;
		copy.Allocate(bytes.Size);
		copy.Write(bytes.Data, bytes.Size);
		damage(copy);
		EXPECT_FALSE(BulletCookedShape::Decode(copy, decoded, error));
		copy.Release();
	}
	bytes.Release();
}

TEST_F(MeshCookingTest, CookingWritesBothFilesAndASecondRunCooksNothing)
{
	const AssetHandle mesh = AddMesh({ TestSupport::BoxSubmesh(glm::vec3(1.0f)), { { { 0, 0, 0 }, { 1, 0, 0 } }, {} } });
	Ref<MeshColliderAsset> collider = AddCollider(mesh);
	const uint64_t before = BulletCookingFactory::GetCookCount();
	ASSERT_EQ(Factory().CookMesh(collider->Handle), CookingResults(ECookingResult::Success, ECookingResult::Success));
	EXPECT_EQ(BulletCookingFactory::GetCookCount(), before + 2);

	const std::filesystem::path folder = m_Root / "Cache" / "Colliders" / "Jolt";
	const std::string base = "Mesh-" + std::to_string(uint64_t(collider->Handle));
	const std::string simple = ReadAll(folder / (base + "-Simple.vmc"));
	const std::string complex = ReadAll(folder / (base + "-Complex.vmc"));
	ASSERT_GE(simple.size(), 16u);
	EXPECT_EQ(uint8_t(simple[8]), 1);
	EXPECT_EQ(uint8_t(complex[8]), 0);
	EXPECT_EQ(ReadAt<uint32_t>(complex, 12), 2u);
	EXPECT_EQ(ReadAt<uint64_t>(simple, simple.size() - 8), 0u) << "the skipped submesh's record ends the file";

	Cache().Clear();
	ASSERT_EQ(Factory().CookMesh(collider), CookingResults(ECookingResult::Success, ECookingResult::Success));
	EXPECT_EQ(BulletCookingFactory::GetCookCount(), before + 2) << "both halves read back";
	EXPECT_TRUE(Cache().Exists(collider));

	ASSERT_EQ(Factory().CookMesh(collider, true), CookingResults(ECookingResult::Success, ECookingResult::Success));
	EXPECT_EQ(BulletCookingFactory::GetCookCount(), before + 4) << "invalidateOld cooks both halves again";
	EXPECT_EQ(Cache().GetEntryCount(), 1u) << "the entry is replaced, not added";
}

TEST_F(MeshCookingTest, CookingTable)
{
	const TestSupport::TestSubmesh degenerate{ { { 0, 0, 0 }, { 1, 0, 0 } }, {} };
	struct CookCase
	{
		const char* Name;
		std::vector<TestSupport::TestSubmesh> Parts;
		bool EmptySelection;
		CookingResults Expected;
		size_t SimpleEntries, ComplexEntries; // in the cache when anything is stored
	};
	const CookCase cases[] = {
		{ "empty submesh list", { TestSupport::BoxSubmesh(glm::vec3(1.0f)) }, true, { ECookingResult::Failure, ECookingResult::Failure }, 0, 0 },
		{ "degenerate then normal", { degenerate, TestSupport::BoxSubmesh(glm::vec3(1.0f)) }, false, { ECookingResult::Success, ECookingResult::Success }, 2, 2 },
		{ "refused hull in the second of three", { TestSupport::BoxSubmesh(glm::vec3(1.0f)), TestSupport::FlatSubmesh(1.0f), TestSupport::BoxSubmesh(glm::vec3(0.5f)) }, false,
			{ ECookingResult::Failure, ECookingResult::Success }, 0, 3 },
		{ "only degenerate", { degenerate }, false, { ECookingResult::Failure, ECookingResult::Failure }, 0, 0 },
	};
	for (const CookCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Cache().Clear();
		const AssetHandle mesh = AddMesh(c.Parts);
		if (c.EmptySelection)
			Assets->GetAsset(mesh).As<StaticMesh>()->SetSubmeshes(StaticMesh::SubmeshMask::Selection, {}, *Source);
		Ref<MeshColliderAsset> collider = AddCollider(mesh);
		EXPECT_EQ(Factory().CookMesh(collider), c.Expected);
		const bool stored = c.Expected.first == ECookingResult::Success || c.Expected.second == ECookingResult::Success;
		ASSERT_EQ(Cache().Exists(collider), stored);
		if (!stored)
			continue;
		const CachedColliderData& data = Cache().GetMeshData(collider);
		EXPECT_EQ(data.SimpleColliderData.Submeshes.size(), c.SimpleEntries);
		EXPECT_EQ(data.ComplexColliderData.Submeshes.size(), c.ComplexEntries);
		if (c.SimpleEntries == 2)
		{
			EXPECT_EQ(data.SimpleColliderData.Submeshes[0].ColliderData.Size, 0u) << "the degenerate submesh keeps its place";
		}
	}
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("Failed to cook convex mesh Part1. Error:"), std::string::npos);
}

// The hull of a submesh that does not start at vertex 0 is made of that submesh's own corners.
TEST_F(MeshCookingTest, HullsComeFromTheirOwnSubmesh)
{
	const AssetHandle mesh = AddMesh({ TestSupport::BoxSubmesh(glm::vec3(1.0f)), TestSupport::BoxSubmesh(glm::vec3(0.5f), { 10, 0, 0 }) });
	Ref<MeshColliderAsset> collider = AddCollider(mesh);
	ASSERT_EQ(Factory().CookMesh(collider).first, ECookingResult::Success);
	BulletCookedShape hull;
	std::string error;
	ASSERT_TRUE(BulletCookedShape::Decode(Cache().GetMeshData(collider).SimpleColliderData.Submeshes[1].ColliderData, hull, error)) << error;
	ASSERT_EQ(hull.Points.size(), 8u);
	for (const glm::vec3& p : hull.Points)
		EXPECT_NEAR(std::abs(p.x - 10.0f), 0.5f, 1e-5f);
}

TEST_F(MeshCookingTest, UnknownCollidersAndMeshesAreInvalid)
{
	EXPECT_EQ(Factory().CookMesh(UUID(12345)), CookingResults(ECookingResult::InvalidMesh, ECookingResult::InvalidMesh));
	Ref<MeshColliderAsset> noMesh = AddCollider(AssetHandle(999));
	EXPECT_EQ(Factory().CookMesh(noMesh), CookingResults(ECookingResult::InvalidMesh, ECookingResult::InvalidMesh));
	EXPECT_EQ(Cache().GetEntryCount(), 0u);
}

TEST_F(MeshCookingTest, MemoryOnlyCollidersOverOneMeshShareTheirSlot)
{
	const AssetHandle mesh = AddMesh({ TestSupport::BoxSubmesh(glm::vec3(1.0f)) });
	auto first = Ref<MeshColliderAsset>::Create(mesh, ColliderMaterial{});
	AssetManager::AddMemoryOnlyAsset(first);
	auto second = Ref<MeshColliderAsset>::Create(mesh, ColliderMaterial{});
	AssetManager::AddMemoryOnlyAsset(second);
	ASSERT_EQ(Factory().CookMesh(first).first, ECookingResult::Success);
	EXPECT_TRUE(Cache().Exists(first));
	EXPECT_TRUE(Cache().Exists(second));
	EXPECT_FALSE(Cache().Exists(AddCollider(mesh))) << "a project collider has its own slot";

	const AssetHandle box = Cache().GetBoxDebugMesh();
	EXPECT_NE(box, AssetHandle(0));
	Cache().Clear();
	EXPECT_FALSE(Cache().Exists(first));
	EXPECT_EQ(Cache().GetBoxDebugMesh(), box);
}

} // namespace Vorna
