#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/Shader.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Renderer/StaticMesh.h"

#include "Support/FakeAssetManager.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace Vorna {

namespace {

template<typename T, typename Record>
T At(const Record& record, size_t offset)
{
	T value;
	std::memcpy(&value, reinterpret_cast<const uint8_t*>(&record) + offset, sizeof(T));
	return value;
}

glm::mat4 Moved(float x) { return glm::translate(glm::mat4(1.0f), { x, 0.0f, 0.0f }); }

// A device-less renderer over a fake asset manager: submission and statistics run on the CPU.
class SceneRendererTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		m_Renderer = Ref<SceneRenderer>::Create();
	}
	void TearDown() override
	{
		m_Renderer = nullptr;
		SceneRenderer::s_ErrorMaterial = nullptr;
		SceneRenderer::s_DefaultMaterial = nullptr;
		Project::SetActiveState(nullptr, nullptr);
	}

	// A unit box source with one submesh per slot given, each rigged or not, boxes around 0.
	Ref<MeshSource> MakeSource(std::vector<uint32_t> slots, bool rigged = false, uint32_t bones = 0)
	{
		std::vector<Submesh> submeshes;
		for (uint32_t slot : slots)
		{
			Submesh submesh;
			submesh.MaterialIndex = slot;
			submesh.BoundingBox = AABB{ glm::vec3(-0.5f), glm::vec3(0.5f) };
			submesh.IsRigged = rigged;
			submeshes.push_back(submesh);
		}
		Ref<MeshSource> source = Ref<MeshSource>::Create(std::vector<Vertex>(1), std::vector<Index>(1), submeshes);
		std::vector<BoneInfo> infos(bones);
		for (uint32_t b = 0; b < bones; ++b)
		{
			infos[b].BoneIndex = b;
			infos[b].InverseBindPose = glm::translate(glm::mat4(1.0f), { 0.0f, float(b), 0.0f });
		}
		source->SetBoneInfo(std::move(infos));
		source->Handle = AssetHandle();
		m_Assets->MemoryAssets[source->Handle] = source;
		return source;
	}
	Ref<StaticMesh> MakeStaticMesh(const Ref<MeshSource>& source, uint64_t handle)
	{
		Ref<StaticMesh> mesh = Ref<StaticMesh>::Create(source->Handle, false);
		mesh->Handle = handle;
		return mesh;
	}
	AssetHandle AddMaterial(bool transparent, uint32_t flags = 0)
	{
		Ref<MaterialAsset> asset = Ref<MaterialAsset>::Create(transparent);
		Ref<Material> material = Ref<Material>::Create(Ref<Shader>(), "Flags");
		material->SetFlags(flags);
		asset->SetMaterial(material);
		asset->Handle = AssetHandle();
		m_Assets->MemoryAssets[asset->Handle] = asset;
		return asset->Handle;
	}
	static Ref<MaterialTable> Table(std::initializer_list<std::pair<uint32_t, UUID>> slots = {})
	{
		Ref<MaterialTable> table = Ref<MaterialTable>::Create(1u);
		for (const auto& [slot, handle] : slots)
			table->SetMaterial(slot, handle);
		return table;
	}

	Ref<TestSupport::FakeAssetManager> m_Assets;
	Ref<SceneRenderer> m_Renderer;
};

TEST(SceneRendererRecordTest, CameraScreenAndSceneRecordsAtTheirOffsets)
{
	// 90 degrees vertical over a 2:1 viewport: tan(fov / 2) = 1, so the half extents are 2 and 1.
	SceneRendererCamera perspective;
	perspective.Camera = Camera(90.0f, 200.0f, 100.0f, 0.1f, 100.0f);
	perspective.ViewMatrix = glm::translate(glm::mat4(1.0f), { -1.0f, -2.0f, -3.0f });
	const CameraUniforms p = SceneRenderer::MakeCameraRecord(perspective);
	EXPECT_NEAR(At<float>(p, 408), 2.0f, 1e-5f); // TanHalfFov
	EXPECT_NEAR(At<float>(p, 412), 1.0f, 1e-5f);
	EXPECT_NEAR(At<float>(p, 384), 4.0f, 1e-5f); // NdcToViewScale
	EXPECT_NEAR(At<float>(p, 388), -2.0f, 1e-5f);
	EXPECT_EQ(At<uint32_t>(p, 416), 0u);
	EXPECT_GT(At<float>(p, 400) * At<float>(p, 404), 0.0f) << "the depth-unpack pair keeps one sign";
	const glm::mat4 identity = At<glm::mat4>(p, 0) * At<glm::mat4>(p, 64);
	EXPECT_NEAR(identity[2][2], 1.0f, 1e-4f) << "view-projection times its inverse";
	EXPECT_NEAR(At<glm::mat4>(p, 320)[3][2], 3.0f, 1e-5f) << "inverse view carries the eye";

	SceneRendererCamera orthographic;
	orthographic.Camera = Camera(glm::ortho(-2.0f, 2.0f, -1.0f, 1.0f, 0.0f, 10.0f), glm::ortho(-2.0f, 2.0f, -1.0f, 1.0f, 0.0f, 10.0f));
	orthographic.ViewMatrix = glm::mat4(1.0f);
	orthographic.IsOrthographic = true;
	const CameraUniforms o = SceneRenderer::MakeCameraRecord(orthographic);
	EXPECT_EQ(At<float>(o, 408), 0.0f);
	EXPECT_EQ(At<float>(o, 412), 0.0f);
	EXPECT_NEAR(At<float>(o, 384), 2.0f, 1e-5f);
	EXPECT_NEAR(At<float>(o, 388), -1.0f, 1e-5f);
	EXPECT_EQ(At<uint32_t>(o, 416), 1u);

	const ScreenUniforms screen = SceneRenderer::MakeScreenRecord(7, 4);
	EXPECT_FLOAT_EQ(At<float>(screen, 0), 1.0f / 7.0f);
	EXPECT_FLOAT_EQ(At<float>(screen, 8), 7.0f);
	EXPECT_FLOAT_EQ(At<float>(screen, 16), 2.0f / 7.0f);
	EXPECT_FLOAT_EQ(At<float>(screen, 24), 3.0f) << "half of 7 in whole pixels";
	EXPECT_FLOAT_EQ(At<float>(screen, 28), 2.0f);

	DirectionalLight sun;
	sun.Direction = { 0.0f, -1.0f, 0.0f };
	sun.Radiance = { 1.0f, 0.5f, 0.25f };
	sun.Intensity = 3.0f;
	sun.ShadowAmount = 0.75f;
	const SceneUniforms scene = SceneRenderer::MakeSceneRecord(sun, perspective.ViewMatrix, 0.4f);
	EXPECT_EQ(At<float>(scene, 4), -1.0f);
	EXPECT_EQ(At<float>(scene, 12), 0.75f);
	EXPECT_EQ(At<float>(scene, 20), 0.5f);
	EXPECT_EQ(At<float>(scene, 28), 3.0f);
	EXPECT_NEAR(At<float>(scene, 32), 1.0f, 1e-5f) << "camera position from the view";
	EXPECT_NEAR(At<float>(scene, 40), 3.0f, 1e-5f);
	EXPECT_EQ(At<float>(scene, 44), 0.4f);
}

TEST(SceneRendererRecordTest, LightRecordDefaults)
{
	const PointLight point;
	EXPECT_EQ(At<float>(point, 28), 0.001f);
	EXPECT_EQ(At<float>(point, 32), 25.0f);
	EXPECT_EQ(At<int32_t>(point, 48), -1);
	const SpotLight spot;
	EXPECT_EQ(At<uint32_t>(spot, 60), 1u);
	EXPECT_EQ(At<uint32_t>(spot, 64), 1u);
	EXPECT_EQ(At<float>(spot, 76), 0.5f);
	const AreaLight area;
	EXPECT_EQ(At<glm::vec3>(area, 32), glm::vec3(1.0f, 0.0f, 0.0f));
	EXPECT_EQ(At<glm::vec3>(area, 48), glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(SceneRendererRecordTest, SpotShadowMatrixCountTable)
{
	struct Case
	{
		uint32_t Spots, PointShadows, Matrices;
	};
	for (const Case c : { Case{ 0, 0, 0 }, Case{ 3, 0, 3 }, Case{ 3, 2, 28 }, Case{ 40, 1, 40 }, Case{ 0, 8, 64 }, Case{ 5000, 0, 1024 } })
		EXPECT_EQ(SceneRenderer::SpotShadowMatrixCount(c.Spots, c.PointShadows), c.Matrices) << c.Spots << " spots, " << c.PointShadows << " point shadows";
}

TEST(SceneRendererRecordTest, LightCullingTilesAndListSizes)
{
	struct Case
	{
		uint32_t Width, Height, TilesX, TilesY, Bytes;
	};
	// A size that is a whole number of tiles still gets one more; the list is 66 bytes a tile,
	// its total rounded up to whole words.
	for (const Case c : { Case{ 1920, 1080, 121, 68, 66 * 121 * 68 }, Case{ 16, 16, 2, 2, 264 }, Case{ 15, 17, 1, 2, 132 }, Case{ 1, 1, 1, 1, 68 },
			 Case{ 200, 100, 13, 7, 6008 }, Case{ 33, 31, 3, 2, 396 } })
	{
		const glm::uvec2 tiles = SceneRenderer::LightCullingTileCount(c.Width, c.Height);
		EXPECT_EQ(tiles, glm::uvec2(c.TilesX, c.TilesY)) << c.Width << " x " << c.Height;
		EXPECT_EQ(SceneRenderer::VisibleLightIndicesSize(tiles), c.Bytes) << c.Width << " x " << c.Height;
	}
}

TEST(SceneRendererRecordTest, ErrorPulseStaysInItsRange)
{
	for (float t = 0.0f; t < 3.0f; t += 0.05f)
	{
		const SceneRenderer::ErrorPulse pulse = SceneRenderer::ErrorMaterialPulse(t);
		EXPECT_GE(pulse.Emission, 12.0f * 0.37f + 2.0f);
		EXPECT_LE(pulse.Emission, 12.0f * 0.93f + 2.0f);
		EXPECT_EQ(pulse.Albedo.g, 0.0f);
	}
}

TEST_F(SceneRendererTest, KeysWalkMeshThenSubmeshThenMaterialThenSelection)
{
	const MeshKey a{ 5, 1, 2, false };
	const MeshKey b{ 5, 9, 1, false };
	EXPECT_TRUE(b < a) << "submesh 1 first although its material handle is larger";
	EXPECT_TRUE((MeshKey{ 5, 1, 2, false } < MeshKey{ 5, 1, 2, true }));
	const MeshKey high{ UUID(0x8000000000000001ull), 0, 0, false };
	EXPECT_TRUE((MeshKey{ 7, 0, 0, false } < high)) << "handles compare unsigned";

	const Ref<MeshSource> source = MakeSource({ 0 });
	m_Renderer->SubmitStaticMesh(MakeStaticMesh(source, 0x8000000000000001ull), source, Table(), Moved(0), nullptr);
	m_Renderer->SubmitStaticMesh(MakeStaticMesh(source, 7), source, Table(), Moved(1), nullptr);
	ASSERT_EQ(m_Renderer->GetStaticMeshDrawList().size(), 2u);
	EXPECT_EQ(uint64_t(m_Renderer->GetStaticMeshDrawList().begin()->first.MeshHandle), 7u);
}

TEST_F(SceneRendererTest, SubmissionTable)
{
	const Ref<MeshSource> source = MakeSource({ 0 });
	const Ref<StaticMesh> box = MakeStaticMesh(source, 100);
	const AssetHandle opaque = AddMaterial(false);
	const AssetHandle transparent = AddMaterial(true);
	const AssetHandle noShadow = AddMaterial(false, 16);
	const auto key = [](UUID material, bool selected = false) { return MeshKey{ 100, material, 0, selected }; };

	// The same key twice: one entry, two instances, two transforms in submission order.
	m_Renderer->SubmitStaticMesh(box, source, Table({ { 0, opaque } }), Moved(0), nullptr);
	m_Renderer->SubmitStaticMesh(box, source, Table({ { 0, opaque } }), Moved(1), nullptr);
	EXPECT_EQ(m_Renderer->GetStaticMeshDrawList().at(key(opaque)).InstanceCount, 2u);
	EXPECT_EQ(m_Renderer->GetTransformMap().at(key(opaque)).Transforms, (std::vector<uint32_t>{ 0, 1 }));

	// Selected and not: two keys, the selected one also in the selected list.
	m_Renderer->SubmitStaticMesh(box, source, Table({ { 0, opaque } }), Moved(2), nullptr, true);
	EXPECT_EQ(m_Renderer->GetSelectedStaticMeshDrawList().size(), 1u);
	EXPECT_TRUE(m_Renderer->GetSelectedStaticMeshDrawList().contains(key(opaque, true)));
	EXPECT_EQ(m_Renderer->GetStaticMeshDrawList().at(key(opaque, true)).InstanceCount, 1u);

	// A handle-0 slot in the submitted table wins over the mesh's table: error material, key 0.
	m_Renderer->SubmitStaticMesh(box, source, Table({ { 0, 0 } }), Moved(3), nullptr);
	EXPECT_TRUE(m_Renderer->GetStaticMeshDrawList().contains(key(0)));

	// A transparent asset: the transparent list and no shadow list.
	m_Renderer->SubmitStaticMesh(box, source, Table({ { 0, transparent } }), Moved(4), nullptr);
	EXPECT_TRUE(m_Renderer->GetTransparentStaticMeshDrawList().contains(key(transparent)));
	EXPECT_FALSE(m_Renderer->GetStaticMeshShadowPassDrawList().contains(key(transparent)));

	// Flags 16: drawn opaque, cast no shadow.
	m_Renderer->SubmitStaticMesh(box, source, Table({ { 0, noShadow } }), Moved(5), nullptr);
	EXPECT_TRUE(m_Renderer->GetStaticMeshDrawList().contains(key(noShadow)));
	EXPECT_FALSE(m_Renderer->GetShadowTransformMap().contains(key(noShadow)));
	EXPECT_EQ(m_Renderer->GetStaticMeshShadowPassDrawList().at(key(opaque)).InstanceCount, 2u) << "casters reach the cascades";

	// Culling off: one shadow instance listed in all 28 views.
	m_Renderer->GetOptions().EnableCascadeShadowCulling = false;
	const AssetHandle other = AddMaterial(false);
	m_Renderer->SubmitStaticMesh(box, source, Table({ { 0, other } }), Moved(6), nullptr);
	EXPECT_EQ(m_Renderer->GetStaticMeshShadowPassDrawList().at(key(other)).InstanceCount, 1u);
	for (const TransformMapData& view : m_Renderer->GetShadowTransformMap().at(key(other)).Views)
		EXPECT_EQ(view.Transforms, (std::vector<uint32_t>{ 6 }));
	m_Renderer->GetOptions().EnableCascadeShadowCulling = true;

	// Outside the camera frustum: a transform and a shadow entry, but no main-view entry.
	m_Renderer->GetFrameInfo().CameraFrustum = Frustum::FromViewProjection(glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f));
	const AssetHandle far = AddMaterial(false);
	m_Renderer->SubmitStaticMesh(box, source, Table({ { 0, far } }), Moved(50), nullptr);
	EXPECT_EQ(m_Renderer->GetTransforms().size(), 8u);
	EXPECT_FALSE(m_Renderer->GetTransformMap().contains(key(far)));
	EXPECT_FALSE(m_Renderer->GetStaticMeshDrawList().contains(key(far)));
	EXPECT_EQ(m_Renderer->GetShadowTransformMap().at(key(far)).Views[0].Transforms, (std::vector<uint32_t>{ 7 }));

	// A slot that neither table fills draws with the default material instead of stopping.
	const Ref<MeshSource> twoSlots = MakeSource({ 3 });
	m_Renderer->SubmitStaticMesh(MakeStaticMesh(twoSlots, 200), twoSlots, Table(), Moved(0), nullptr);
	EXPECT_EQ(m_Renderer->GetStaticMeshDrawList().count(MeshKey{ 200, SceneRenderer::s_DefaultMaterial->Handle, 0, false }), 1u);

	// Three of the opaque key's batches: 1 + 1 selected; flush statistics count the four lists.
	m_Renderer->FlushDrawList();
	const SceneRenderer::Statistics& statistics = m_Renderer->GetStatistics();
	EXPECT_EQ(statistics.DrawCalls, 7u) << "six opaque batches and one selected";
	EXPECT_EQ(statistics.Instances, 8u);
	EXPECT_EQ(statistics.SavedDraws, 1u);
}

TEST_F(SceneRendererTest, ThreeSubmissionsOfOneBoxAreOneDrawAndTwoFlushesLeaveNothing)
{
	const Ref<MeshSource> source = MakeSource({ 0 });
	const Ref<StaticMesh> box = MakeStaticMesh(source, 1);
	for (int i = 0; i < 3; ++i)
		m_Renderer->SubmitStaticMesh(box, source, Table(), Moved(float(i)), nullptr);
	m_Renderer->FlushDrawList();
	EXPECT_EQ(m_Renderer->GetStatistics().DrawCalls, 1u);
	EXPECT_EQ(m_Renderer->GetStatistics().Instances, 3u);
	EXPECT_EQ(m_Renderer->GetStatistics().SavedDraws, 2u);
	EXPECT_TRUE(m_Renderer->GetTransforms().empty());
	EXPECT_TRUE(m_Renderer->GetShadowTransformMap().empty());

	m_Renderer->FlushDrawList();
	EXPECT_EQ(m_Renderer->GetStatistics().DrawCalls, 0u);
	EXPECT_EQ(m_Renderer->GetStatistics().Instances, 0u);
}

TEST_F(SceneRendererTest, DynamicMeshesSkinningAndRefusals)
{
	const Ref<MeshSource> rigged = MakeSource({ 0 }, true, 40);
	const Ref<Mesh> mesh = Ref<Mesh>::Create(rigged->Handle);
	mesh->Handle = 300;
	std::vector<glm::mat4> pose(40, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)));

	// 40 bones twice under one key: 80 matrices, pose times inverse bind pose.
	m_Renderer->SubmitMesh(mesh, rigged, 0, Table(), Moved(0), pose, nullptr, true);
	m_Renderer->SubmitMesh(mesh, rigged, 0, Table(), Moved(1), pose, nullptr, true);
	const UUID fallback = SceneRenderer::s_DefaultMaterial->Handle; // neither table fills the slot
	const MeshKey key{ 300, fallback, 0, true };
	const BoneTransformsMapData& bones = m_Renderer->GetBoneTransformMap().at(key);
	EXPECT_EQ(bones.BoneCount, 40u);
	ASSERT_EQ(bones.BoneTransforms.size(), 80u);
	EXPECT_EQ(bones.BoneTransforms[3][3], glm::vec4(0.0f, 6.0f, 0.0f, 1.0f)) << "scale 2 of bone 3's offset";
	const DrawCommand& selected = m_Renderer->GetSelectedMeshDrawList().at(key);
	EXPECT_EQ(selected.InstanceCount, 2u);
	EXPECT_EQ(selected.InstanceOffset, 0u);
	EXPECT_TRUE(selected.IsRigged);
	EXPECT_EQ(m_Renderer->GetDrawList().at(key).InstanceCount, 2u);

	// An empty pose: identity matrices, one per bone record.
	m_Renderer->SubmitMesh(mesh, rigged, 0, Table(), Moved(2), {}, nullptr, false);
	const BoneTransformsMapData& bind = m_Renderer->GetBoneTransformMap().at(MeshKey{ 300, fallback, 0, false });
	ASSERT_EQ(bind.BoneTransforms.size(), 40u);
	EXPECT_EQ(bind.BoneTransforms[39], glm::mat4(1.0f));

	// A submesh index outside the source is refused and records nothing.
	m_Renderer->SubmitMesh(mesh, rigged, 1, Table(), Moved(3), pose, nullptr, false);
	EXPECT_EQ(m_Renderer->GetTransforms().size(), 3u);

	// A palette past the bone buffer's 51,200 matrices is refused and counted.
	const Ref<MeshSource> huge = MakeSource({ 0 }, true, SceneRendererLimits::MaxBoneMatrices + 1);
	const Ref<Mesh> hugeMesh = Ref<Mesh>::Create(huge->Handle);
	m_Renderer->SubmitMesh(hugeMesh, huge, 0, Table(), Moved(4), {}, nullptr, false);
	EXPECT_EQ(m_Renderer->GetTransforms().size(), 3u);
	m_Renderer->FlushDrawList();
	EXPECT_EQ(m_Renderer->GetStatistics().RefusedInstances, 1u);
	EXPECT_EQ(m_Renderer->GetStatistics().DrawCalls, 3u) << "two opaque keys and one selected";
}

TEST_F(SceneRendererTest, InstancesPastTheTransformCapacityAreRefused)
{
	const Ref<MeshSource> source = MakeSource({ 0 });
	const Ref<StaticMesh> box = MakeStaticMesh(source, 1);
	m_Renderer->GetOptions().EnableMainViewCulling = false;
	const Ref<MaterialTable> table = Table({ { 0, AddMaterial(false, 16) } }); // no shadow views
	for (uint32_t i = 0; i < SceneRendererLimits::MaxTransforms + 5; ++i)
		m_Renderer->SubmitStaticMesh(box, source, table, glm::mat4(1.0f), nullptr);
	EXPECT_EQ(m_Renderer->GetTransforms().size(), SceneRendererLimits::MaxTransforms);
	m_Renderer->FlushDrawList();
	EXPECT_EQ(m_Renderer->GetStatistics().RefusedInstances, 5u);
	EXPECT_EQ(m_Renderer->GetStatistics().Instances, SceneRendererLimits::MaxTransforms);
}

TEST_F(SceneRendererTest, SecondInitResetsTheEffectSettingsOnly)
{
	m_Renderer->GetShadowSettings().ManualCascadeSplits = glm::vec4(0.5f);
	m_Renderer->GetOptions().AOEnabled = false;
	m_Renderer->GetOptions().ReflectionOcclusionMethod = 2;
	m_Renderer->GetOptions().ShowGrid = false;
	m_Renderer->GetRendererData().SoftShadows = 0;
	m_Renderer->GetRendererData().ShadowSampleCounts = glm::uvec2(1);
	m_Renderer->GetSMAASettings().Enabled = false;
	m_Renderer->SetViewportSize(100, 50);

	m_Renderer->Init();
	EXPECT_EQ(m_Renderer->GetShadowSettings().ManualCascadeSplits, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
	EXPECT_TRUE(m_Renderer->GetOptions().AOEnabled);
	EXPECT_EQ(m_Renderer->GetOptions().ReflectionOcclusionMethod, 0);
	EXPECT_FALSE(m_Renderer->GetOptions().ShowGrid) << "other options keep their values";
	EXPECT_EQ(m_Renderer->GetRendererData().SoftShadows, 1u);
	EXPECT_EQ(m_Renderer->GetRendererData().ShadowSampleCounts, glm::uvec2(16u));
	EXPECT_TRUE(m_Renderer->GetSMAASettings().Enabled);
	EXPECT_EQ(m_Renderer->GetRenderWidth(), 16u) << "the render size comes from the specification again";
	const glm::vec4 sample = m_Renderer->GetRendererData().SoftShadowSamples[1];
	EXPECT_NEAR(glm::length(glm::vec2(sample)), std::sqrt(1.5f) / std::sqrt(32.0f), 1e-6f);
	EXPECT_NEAR(std::atan2(sample.y, sample.x), 2.4f, 1e-5f);
}

TEST_F(SceneRendererTest, ViewportSizeFollowsTheRenderScale)
{
	SceneRendererSpecification specification;
	specification.RenderScale = 0.5f;
	specification.InitialWidth = 0;
	specification.InitialHeight = 0;
	Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create(nullptr, specification);
	EXPECT_FALSE(renderer->IsResizePending()) << "a zero initial size";
	renderer->SetViewportSize(1, 1);
	EXPECT_FALSE(renderer->IsResizePending()) << "half a pixel is no size";
	renderer->SetViewportSize(200, 100);
	EXPECT_TRUE(renderer->IsResizePending());
	EXPECT_EQ(renderer->GetRenderWidth(), 100u);
	EXPECT_EQ(renderer->GetRenderHeight(), 50u);
}

} // namespace

} // namespace Vorna
