#include "Vorna/Asset/MeshColliderSerializer.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetSerializerFixture.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

class MeshColliderSerializerTest : public TestSupport::AssetSerializerFixture
{
protected:
	Ref<MeshColliderAsset> ReadText(const std::string& text)
	{
		Ref<MeshColliderAsset> collider = Ref<MeshColliderAsset>::Create();
		EXPECT_TRUE(m_Serializer.DeserializeFromYAML(text, collider));
		return collider;
	}

	MeshColliderSerializer m_Serializer;
};

TEST_F(MeshColliderSerializerTest, ANewColliderIsWrittenAsTheGoldenFile)
{
	m_Serializer.Serialize(Metadata(AssetType::MeshCollider, "Arm.vmc"), Ref<MeshColliderAsset>::Create());
	EXPECT_EQ(ReadAssetFile("Arm.vmc"), TestSupport::ReadTextFile(TestSupport::TestsSourceDirectory() / "Asset" / "Golden" / "NewCollider.vmc"));
}

TEST_F(MeshColliderSerializerTest, EveryValueSurvivesTheFileAndThePack)
{
	for (ECollisionComplexity complexity : { ECollisionComplexity::Default, ECollisionComplexity::UseComplexAsSimple, ECollisionComplexity::UseSimpleAsComplex })
	{
		SCOPED_TRACE(int(complexity));
		Ref<MeshColliderAsset> collider = Ref<MeshColliderAsset>::Create(UUID(123456789012345ull), ColliderMaterial{ 0.7f, 0.3f });
		collider->Handle = 31;
		collider->EnableVertexWelding = false;
		collider->VertexWeldTolerance = 0.25f;
		collider->FlipNormals = true;
		collider->CheckZeroAreaTriangles = false;
		collider->AreaTestEpsilon = 0.5f;
		collider->ShiftVerticesToOrigin = true;
		collider->AlwaysShareShape = true;
		collider->CollisionComplexity = complexity;
		collider->ColliderScale = { 2.0f, 0.5f, -1.0f };
		collider->PreviewScale = { 3.0f, 3.0f, 0.125f };
		m_Manager->Known[31] = collider;

		m_Serializer.Serialize(Metadata(AssetType::MeshCollider, "Arm.vmc"), collider);
		Ref<Asset> fromFile;
		ASSERT_TRUE(m_Serializer.TryLoadData(Metadata(AssetType::MeshCollider, "Arm.vmc", 31), fromFile));

		const std::filesystem::path pack = m_Root / "Pack.bin";
		AssetSerializationInfo info;
		{
			FileStreamWriter stream(pack);
			ASSERT_TRUE(m_Serializer.SerializeToAssetPack(31, stream, info));
			ASSERT_TRUE(stream.Close());
		}
		FileStreamReader reader(pack);
		const Ref<Asset> fromPack = m_Serializer.DeserializeFromAssetPack(reader, { info.Offset, info.Size, AssetType::MeshCollider, 0, 0 });
		ASSERT_TRUE(fromPack);

		for (const Ref<MeshColliderAsset>& read : { fromFile.As<MeshColliderAsset>(), fromPack.As<MeshColliderAsset>() })
		{
			EXPECT_EQ(read->ColliderMesh, collider->ColliderMesh);
			EXPECT_EQ(read->Material, collider->Material);
			EXPECT_FALSE(read->EnableVertexWelding);
			EXPECT_EQ(read->VertexWeldTolerance, 0.25f);
			EXPECT_TRUE(read->FlipNormals);
			EXPECT_FALSE(read->CheckZeroAreaTriangles);
			EXPECT_EQ(read->AreaTestEpsilon, 0.5f);
			EXPECT_TRUE(read->ShiftVerticesToOrigin);
			EXPECT_TRUE(read->AlwaysShareShape);
			EXPECT_EQ(read->CollisionComplexity, complexity);
			EXPECT_EQ(read->ColliderScale, collider->ColliderScale);
			EXPECT_EQ(read->PreviewScale, collider->PreviewScale);
		}
		EXPECT_EQ(fromFile->Handle, 31u);
	}
}

TEST_F(MeshColliderSerializerTest, AFileWithOnlyTheMeshTakesTheReaderFallbacks)
{
	const Ref<MeshColliderAsset> read = ReadText("ColliderMesh: 42\n");
	EXPECT_EQ(read->ColliderMesh, 42u);
	EXPECT_EQ(read->Material, (ColliderMaterial{ 0.1f, 0.05f }));
	EXPECT_TRUE(read->EnableVertexWelding);
	EXPECT_EQ(read->VertexWeldTolerance, 0.1f);
	EXPECT_FALSE(read->CheckZeroAreaTriangles);
	EXPECT_EQ(read->AreaTestEpsilon, 0.06f);
	EXPECT_EQ(read->CollisionComplexity, ECollisionComplexity::Default);
	EXPECT_EQ(read->ColliderScale, glm::vec3(1.0f));
	EXPECT_EQ(read->PreviewScale, glm::vec3(1.0f));
}

TEST_F(MeshColliderSerializerTest, StoredValuesAreClampedOrFallBack)
{
	struct Case
	{
		const char* Text;
		float WeldTolerance;
		float Epsilon;
		glm::vec3 Scale;
	};
	const Case cases[] = {
		{ "VertexWeldTolerance: 0.01", 0.05f, 0.06f, glm::vec3(1.0f) },
		{ "VertexWeldTolerance: 3", 1.0f, 0.06f, glm::vec3(1.0f) },
		{ "VertexWeldTolerance: soft", 0.1f, 0.06f, glm::vec3(1.0f) },
		{ "AreaTestEpsilon: 0.001", 0.1f, 0.06f, glm::vec3(1.0f) },
		{ "AreaTestEpsilon: 0.5", 0.1f, 0.5f, glm::vec3(1.0f) },
		{ "ColliderScale: [2, 3]", 0.1f, 0.06f, glm::vec3(1.0f) },
		{ "ColliderScale: [2, 3, 4, 5]", 0.1f, 0.06f, glm::vec3(1.0f) },
		{ "ColliderScale: [2, x, 4]", 0.1f, 0.06f, glm::vec3(1.0f) },
		{ "ColliderScale: [2, 3, 4]", 0.1f, 0.06f, glm::vec3(2.0f, 3.0f, 4.0f) },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Text);
		const Ref<MeshColliderAsset> read = ReadText(test.Text);
		EXPECT_EQ(read->VertexWeldTolerance, test.WeldTolerance);
		EXPECT_EQ(read->AreaTestEpsilon, test.Epsilon);
		EXPECT_EQ(read->ColliderScale, test.Scale);
	}
}

TEST_F(MeshColliderSerializerTest, TheComplexityIsReadAsOneCharacterCodeAndNeverOutOfRange)
{
	struct Case
	{
		const char* Text;
		ECollisionComplexity Expected;
		bool Warned;
	};
	const Case cases[] = {
		{ "CollisionComplexity: \"\\x02\"", ECollisionComplexity::UseSimpleAsComplex, false },
		{ "CollisionComplexity: \"\\x01\"  ", ECollisionComplexity::UseComplexAsSimple, false },
		{ "CollisionComplexity: 1", ECollisionComplexity::Default, true }, // the digit's code is 49
		{ "CollisionComplexity: 12", ECollisionComplexity::Default, false },
		{ "CollisionComplexity: '-'", ECollisionComplexity::Default, false },
		{ "CollisionComplexity: [1]", ECollisionComplexity::Default, false },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Text);
		const size_t logBefore = CoreLog().size();
		EXPECT_EQ(ReadText(test.Text)->CollisionComplexity, test.Expected);
		EXPECT_EQ(CoreLog().find("collision complexity code 49", logBefore) != std::string::npos, test.Warned);
	}
}

TEST_F(MeshColliderSerializerTest, EmptyOrBrokenFilesFailAndLeaveTheReferenceAlone)
{
	const Ref<Asset> sentinel = Ref<Asset>::Create();
	for (const char* text : { "", "ColliderMesh: [\n" })
	{
		SCOPED_TRACE(text);
		WriteAssetFile("Broken.vmc", text);
		Ref<Asset> asset = sentinel;
		EXPECT_FALSE(m_Serializer.TryLoadData(Metadata(AssetType::MeshCollider, "Broken.vmc"), asset));
		EXPECT_EQ(asset.Raw(), sentinel.Raw());
	}
}

} // namespace

} // namespace Vorna
