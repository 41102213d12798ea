#include "Vorna/Physics/Mujoco/MujocoMeshGeoms.h"

#include "Vorna/Physics/Decomposition/BuildSettings.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoProxyGeoms.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "Physics/Decomposition/LBlockMesh.h"
#include "Scene/MujocoSceneFixture.h"

#include <mujoco/mujoco.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct SpecDeleter
{
	void operator()(mjSpec* spec) const { mj_deleteSpec(spec); }
};

// One mesh geom as the specification holds it before compiling, with its mesh asset's data.
struct MeshGeom
{
	std::string Name;
	std::string MeshName;
	std::vector<float> Vertices;
	std::vector<int> Faces;
};

// A tetrahedron with one corner at `origin`: the smallest hull MuJoCo compiles.
Decomposition::ConvexHull Tetrahedron(const glm::vec3& origin)
{
	return { { origin, origin + glm::vec3(1, 0, 0), origin + glm::vec3(0, 1, 0), origin + glm::vec3(0, 0, 1) }, { 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3 } };
}

// The lines the core log holds at warning level under the "Mujoco" tag.
size_t MujocoWarnings(const std::string& log)
{
	size_t count = 0;
	std::istringstream lines(log);
	for (std::string line; std::getline(lines, line);)
		count += line.find("[warning]") != std::string::npos && line.find("[Mujoco]") != std::string::npos;
	return count;
}

// A project serving a small L-shaped block as a static mesh, a scene to put collider entities in,
// and a fresh specification per build.
class MujocoMeshGeomsTest : public TestSupport::MujocoSceneFixture
{
protected:
	static constexpr uint64_t k_Mesh = 9001;
	static constexpr uint64_t k_Hulls = 9002;

	void SetUp() override
	{
		MujocoSceneFixture::SetUp();
		m_Block = TestSupport::MakeLBlock(2);
		std::vector<Vertex> vertices(m_Block.Vertices.size());
		for (size_t i = 0; i < vertices.size(); ++i)
			vertices[i].Position = m_Block.Vertices[i];
		std::vector<Index> indices;
		for (const Decomposition::Triangle& t : m_Block.Triangles)
			indices.push_back({ t[0], t[1], t[2] });
		auto source = Ref<MeshSource>::Create(std::move(vertices), std::move(indices), glm::mat4(1.0f));
		source->Handle = 9000;
		m_Assets->Known[source->Handle] = source;
		auto mesh = Ref<StaticMesh>::Create(source->Handle, false);
		mesh->Handle = k_Mesh;
		m_Assets->Known[mesh->Handle] = mesh;
		m_Log = ReadCoreLog().size();
	}

	Entity AddMeshCollider(const std::string& name, bool decomposition)
	{
		Entity entity = GetScene().CreateEntity(name);
		entity.AddComponent<MujocoMeshColliderComponent>().StaticMesh = k_Mesh;
		if (decomposition)
			entity.AddComponent<PhysicsDecompositionComponent>().ConvexVoxelResolution = 100000;
		return entity;
	}

	void AddHullAsset(std::vector<Decomposition::ConvexHull> hulls)
	{
		auto asset = Ref<ConvexHullAsset>::Create();
		asset->Handle = k_Hulls;
		asset->Hulls = std::move(hulls);
		m_Assets->Known[asset->Handle] = asset;
	}

	// The settings the build bakes `entity` with.
	Decomposition::Settings SettingsOf(Entity entity)
	{
		return Decomposition::BuildSettings(entity.GetComponent<PhysicsDecompositionComponent>(), GetScene().GetSettings().MujocoSettings.DecompositionSettings,
		                                    false);
	}

	std::vector<MeshGeom> Build(Entity entity, MujocoCompileProgress* progress = nullptr, const glm::vec3& scale = glm::vec3(1.0f))
	{
		m_Spec.reset(mj_makeSpec());
		mjsBody* body = mjs_addBody(mjs_findBody(m_Spec.get(), "world"), nullptr);
		GeomContext context;
		context.Spec = m_Spec.get();
		context.ProxyEntity = entity;
		context.WorldScale = scale;
		context.CompileProgress = progress;
		TryAddGeoms(body, context);

		std::vector<MeshGeom> geoms;
		for (mjsElement* element = mjs_firstChild(body, mjOBJ_GEOM, 0); element; element = mjs_nextChild(body, element, 0))
		{
			mjsGeom* geom = mjs_asGeom(element);
			EXPECT_EQ(geom->type, mjGEOM_MESH);
			MeshGeom record{ mjs_getString(mjs_getName(element)), mjs_getString(geom->meshname), {}, {} };
			mjsMesh* mesh = mjs_asMesh(mjs_findElement(m_Spec.get(), mjOBJ_MESH, record.MeshName.c_str()));
			if (mesh)
			{
				record.Vertices = *mesh->uservert;
				record.Faces = *mesh->userface;
			}
			geoms.push_back(std::move(record));
		}
		return geoms;
	}

	bool Compiles()
	{
		mjModel* model = mj_compile(m_Spec.get(), nullptr);
		const bool compiled = model != nullptr;
		EXPECT_TRUE(compiled) << mjs_getError(m_Spec.get());
		mj_deleteModel(model);
		return compiled;
	}

	std::string NewLog() const { return ReadCoreLog().substr(m_Log); }

	Decomposition::FlatMeshData m_Block;
	std::unique_ptr<mjSpec, SpecDeleter> m_Spec;
	size_t m_Log = 0;
};

} // namespace

// The pieces of a hull asset carry the entity's UUID, the later ones with their index; vertices
// are scaled per axis and never rotated; nothing is logged; the decomposition is not consulted.
TEST_F(MujocoMeshGeomsTest, HullAssetPiecesAreNamedAndScaled)
{
	AddHullAsset({ Tetrahedron({ 0, 0, 0 }), Tetrahedron({ 2, 0, 0 }), Tetrahedron({ 0, 0, 3 }) });
	Entity entity = AddMeshCollider("Gripper", true);
	entity.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset = k_Hulls;
	const UUID id = entity.GetUUID();

	const std::vector<MeshGeom> geoms = Build(entity, nullptr, { 2, 1, 1 });
	ASSERT_EQ(geoms.size(), 3u);
	const std::vector<std::pair<std::string, std::string>> names = {
		{ fmt::format("pindo_geom_{}", id), fmt::format("pindo_mesh_{}", id) },
		{ fmt::format("pindo_geom_{}_1", id), fmt::format("pindo_mesh_{}_1", id) },
		{ fmt::format("pindo_geom_{}_2", id), fmt::format("pindo_mesh_{}_2", id) },
	};
	for (size_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ(geoms[i].Name, names[i].first);
		EXPECT_EQ(geoms[i].MeshName, names[i].second);
		EXPECT_THAT(geoms[i].Faces, ::testing::ElementsAre(0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3));
	}
	// Piece 1 starts at x = 2, doubled; its z stays; piece 2 starts at z = 3, unscaled.
	EXPECT_THAT(geoms[1].Vertices, ::testing::ElementsAre(4, 0, 0, 6, 0, 0, 4, 1, 0, 4, 0, 1));
	EXPECT_THAT(geoms[2].Vertices, ::testing::ElementsAre(0, 0, 3, 2, 0, 3, 0, 1, 3, 0, 0, 4));
	EXPECT_TRUE(Compiles());

	const std::string log = NewLog();
	EXPECT_EQ(MujocoWarnings(log), 0u);
	EXPECT_THAT(log, Not(HasSubstr("TryAddMeshColliderGeoms")));
	EXPECT_TRUE(std::filesystem::is_empty(DecompositionManager::GetCacheDirectory())); // nothing baked
}

// Where the hulls come from when the hull asset gives none, and what is logged on the way.
TEST_F(MujocoMeshGeomsTest, DecompositionCacheBakeAndFallbackTable)
{
	enum class Hulls
	{
		None,          // no hull asset named
		Empty,         // a hull asset without hulls
		NullInRecord,  // the record holds null for a hull asset that has hulls
	};
	struct Case
	{
		const char* Name;
		Hulls HullAsset;
		bool Decomposition;
		bool CacheFirst; // bake once without a record, so the build finds the cache
		bool Record;
		bool ExpectFromCache;
		std::vector<std::string> ExpectedLines;
		size_t ExpectedWarnings;
		bool ExpectRaw;
	};
	const std::vector<Case> cases = {
		{ "no cache: baked now through the record", Hulls::None, true, false, true, false,
		  { "No cached convex mesh collider found for 'Arm'; baking at runtime." }, 1, false },
		{ "cache hit: nothing baked", Hulls::Empty, true, true, true, true, { "TryLoadCached result: fromCache=true" }, 0, false },
		{ "null record entry is not looked up again", Hulls::NullInRecord, true, true, true, true, { "TryLoadCached result: fromCache=true" }, 0, false },
		{ "without a record the cache is found by settings", Hulls::None, true, true, false, true, { "TryLoadCached result: fromCache=true" }, 0, false },
		{ "no decomposition component: the raw mesh", Hulls::None, false, false, true, false,
		  { "Entity 'Arm' has no PhysicsDecompositionComponent" }, 1, true },
	};

	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		DecompositionManager::ClearCache();
		m_Assets->Known.erase(k_Hulls);
		Entity entity = AddMeshCollider("Arm", c.Decomposition);
		if (c.HullAsset != Hulls::None)
		{
			AddHullAsset(c.HullAsset == Hulls::Empty ? std::vector<Decomposition::ConvexHull>{} : std::vector{ Tetrahedron({ 9, 9, 9 }) });
			entity.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset = k_Hulls;
		}
		if (c.CacheFirst)
		{
			ASSERT_FALSE(DecompositionManager::GetOrBake(k_Mesh, SettingsOf(entity), nullptr, nullptr).Hulls.empty());
		}
		MujocoCompileProgress progress;
		if (c.Record)
		{
			progress.PreFetchedMeshes[k_Mesh] = DecompositionManager::Get().PreFetchMeshData(k_Mesh);
			if (c.HullAsset == Hulls::NullInRecord)
				progress.HullAssets[k_Hulls] = nullptr;
		}
		m_Log = ReadCoreLog().size();

		const std::vector<MeshGeom> geoms = Build(entity, c.Record ? &progress : nullptr);
		const std::string log = NewLog();
		for (const std::string& line : c.ExpectedLines)
			EXPECT_THAT(log, HasSubstr(line));
		EXPECT_EQ(MujocoWarnings(log), c.ExpectedWarnings) << log;
		EXPECT_FALSE(progress.ConvexBakeActive.load());
		if (c.ExpectRaw)
		{
			ASSERT_EQ(geoms.size(), 1u);
			EXPECT_EQ(geoms[0].Name, fmt::format("pindo_geom_{}", entity.GetUUID()));
			EXPECT_EQ(geoms[0].Vertices.size(), m_Block.Vertices.size() * 3);
			EXPECT_EQ(geoms[0].Faces.size(), m_Block.Triangles.size() * 3);
		}
		else
		{
			ASSERT_GE(geoms.size(), 2u); // the L-block is concave
			EXPECT_EQ(geoms[1].Name, fmt::format("pindo_geom_{}_1", entity.GetUUID()));
			for (const MeshGeom& geom : geoms)
				EXPECT_LT(geom.Vertices.front(), 9.0f); // never the record's or the asset's tetrahedron
			EXPECT_THAT(log, HasSubstr(fmt::format("TryLoadCached result: fromCache={}", c.ExpectFromCache)));
		}
		EXPECT_TRUE(Compiles());
		GetScene().DestroyEntity(entity);
	}
}

// A bake on the compile thread is published through the record: the entity's name ("Unnamed"
// without a tag) and a progress restarted at pass 0 of 1 while it runs, inactive afterwards.
TEST_F(MujocoMeshGeomsTest, RuntimeBakeIsVisibleWhileItRuns)
{
	Entity entity = AddMeshCollider("Unused", true);
	entity.RemoveComponent<TagComponent>();
	// A finer bake, so that it runs long enough to be watched.
	entity.GetComponent<PhysicsDecompositionComponent>().ConvexVoxelResolution = 400000;
	MujocoCompileProgress progress;
	progress.ConvexBakeProgress.PassIndex = 5;
	progress.ConvexBakeProgress.PassCount = 7;
	progress.PreFetchedMeshes[k_Mesh] = DecompositionManager::Get().PreFetchMeshData(k_Mesh);

	std::future<std::vector<MeshGeom>> build = std::async(std::launch::async, [&] { return Build(entity, &progress); });
	bool seenActive = false;
	uint32_t passIndex = 99;
	uint32_t passCount = 99;
	std::string name;
	while (build.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !seenActive)
	{
		if (progress.ConvexBakeActive.load())
		{
			seenActive = true;
			passIndex = progress.ConvexBakeProgress.PassIndex;
			passCount = progress.ConvexBakeProgress.PassCount;
			std::scoped_lock lock(progress.StageMutex);
			name = progress.ConvexBakeName;
		}
	}
	const std::vector<MeshGeom> geoms = build.get();
	ASSERT_TRUE(seenActive);
	EXPECT_EQ(passIndex, 0u);
	EXPECT_EQ(passCount, 1u);
	EXPECT_EQ(name, "Unnamed");
	EXPECT_FALSE(progress.ConvexBakeActive.load());
	EXPECT_GE(geoms.size(), 2u);
	EXPECT_THAT(NewLog(), HasSubstr("No cached convex mesh collider found for 'Unnamed'; baking at runtime."));
}

// The exact-key lookup: a mesh re-imported with other geometry does not get the hulls cached for
// its old data, though their settings match.
TEST_F(MujocoMeshGeomsTest, PrefetchedMeshFindsOnlyItsOwnCacheFile)
{
	Entity entity = AddMeshCollider("Arm", true);
	ASSERT_FALSE(DecompositionManager::GetOrBake(k_Mesh, SettingsOf(entity), nullptr, nullptr).Hulls.empty());
	Decomposition::PreFetchedMeshData moved = DecompositionManager::Get().PreFetchMeshData(k_Mesh);
	for (glm::vec3& vertex : moved.Vertices)
		vertex.z *= 2.0f;

	EXPECT_FALSE(DecompositionManager::TryLoadCachedExact(moved, k_Mesh, SettingsOf(entity)).FromCache);
	EXPECT_TRUE(DecompositionManager::TryLoadCached(k_Mesh, SettingsOf(entity)).FromCache);

	MujocoCompileProgress progress;
	progress.PreFetchedMeshes[k_Mesh] = moved;
	const std::vector<MeshGeom> geoms = Build(entity, &progress);
	EXPECT_THAT(NewLog(), HasSubstr("No cached convex mesh collider found for 'Arm'; baking at runtime."));
	ASSERT_FALSE(geoms.empty());
	float highest = 0.0f;
	for (const MeshGeom& geom : geoms)
		for (size_t i = 2; i < geom.Vertices.size(); i += 3)
			highest = std::max(highest, geom.Vertices[i]);
	EXPECT_GT(highest, 1.5f); // the block is 2 high now
}

// A collider with neither hulls nor a loadable mesh is left out with one warning, and the rest of
// the model still compiles; a decomposition that yields no hull falls back to the raw mesh.
TEST_F(MujocoMeshGeomsTest, NoHullsFallBackAndNoMeshAddsNothing)
{
	Entity missing = AddMeshCollider("Ghost", true);
	missing.GetComponent<MujocoMeshColliderComponent>().StaticMesh = 12345;
	EXPECT_TRUE(Build(missing).empty());
	EXPECT_THAT(NewLog(), HasSubstr("Entity 'Ghost' has neither a loadable mesh nor convex hulls; its mesh collider adds no geom."));
	EXPECT_EQ(MujocoWarnings(NewLog()), 1u);
	EXPECT_TRUE(Compiles());

	// Hulls must fill more than their whole box to stay: the bake keeps none.
	m_Log = ReadCoreLog().size();
	MujocoCompileProgress progress;
	progress.PreFetchedMeshes[k_Mesh] = DecompositionManager::Get().PreFetchMeshData(k_Mesh);
	Entity picky = AddMeshCollider("Picky", true);
	picky.GetComponent<PhysicsDecompositionComponent>().ConvexMinOccupancy = 1.0e9f;
	const std::vector<MeshGeom> geoms = Build(picky, &progress);
	const std::string log = NewLog();
	EXPECT_THAT(log, HasSubstr("No convex hulls for 'Picky' (fromCache=false, isRuntime=true). Falling back to single mesh geom."));
	EXPECT_THAT(log, Not(HasSubstr("has no PhysicsDecompositionComponent")));
	ASSERT_EQ(geoms.size(), 1u);
	EXPECT_EQ(geoms[0].Name, fmt::format("pindo_geom_{}", picky.GetUUID()));
	EXPECT_EQ(geoms[0].MeshName, fmt::format("pindo_mesh_{}", picky.GetUUID()));
	EXPECT_EQ(geoms[0].Vertices.size(), m_Block.Vertices.size() * 3);
	EXPECT_TRUE(Compiles());
}

namespace {

// Serves the fixture's assets, but the first load of one handle throws, as a damaged import might.
class ThrowOnceAssetManager : public TestSupport::FakeAssetManager
{
public:
	UUID Throwing = 0;

	Ref<Asset> GetAsset(AssetHandle handle) override
	{
		if (handle == Throwing && !m_Thrown)
		{
			m_Thrown = true;
			throw std::runtime_error("mesh import gave up");
		}
		return FakeAssetManager::GetAsset(handle);
	}
	bool IsAssetHandleValid(AssetHandle handle) override { return Known.contains(handle); }

private:
	bool m_Thrown = false;
};

} // namespace

// A bake that throws on the compile thread ends neither the build nor the record's bake: it is
// logged with the entity's name and the raw mesh follows.
TEST_F(MujocoMeshGeomsTest, ThrowingBakeFallsBackToTheRawMesh)
{
	auto assets = Ref<ThrowOnceAssetManager>::Create();
	assets->Known = m_Assets->Known;
	assets->Throwing = k_Mesh;
	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = m_Folder;
	Project::SetActiveState(project, assets);

	Entity entity = AddMeshCollider("Arm", true);
	MujocoCompileProgress progress; // no prefetched data: the bake reads the mesh itself
	const std::vector<MeshGeom> geoms = Build(entity, &progress);
	const std::string log = NewLog();
	EXPECT_THAT(log, HasSubstr("Convex bake of 'Arm' failed: mesh import gave up"));
	EXPECT_THAT(log, HasSubstr("No convex hulls for 'Arm' (fromCache=false, isRuntime=true). Falling back to single mesh geom."));
	EXPECT_FALSE(progress.ConvexBakeActive.load());
	ASSERT_EQ(geoms.size(), 1u);
	EXPECT_EQ(geoms[0].Vertices.size(), m_Block.Vertices.size() * 3);
	EXPECT_TRUE(Compiles());
}

} // namespace Vorna
