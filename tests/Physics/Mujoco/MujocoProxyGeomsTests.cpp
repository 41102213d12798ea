#include "Vorna/Physics/Mujoco/MujocoProxyGeoms.h"

#include "Vorna/Scene/MujocoComponents.h"

#include "Scene/MujocoSceneFixture.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vorna {

namespace {

struct SpecDeleter
{
	void operator()(mjSpec* spec) const { mj_deleteSpec(spec); }
};

struct GeomRecord
{
	std::string Name;
	mjsGeom* Geom = nullptr;
};

// Builds the geoms of one entity on a body of a fresh specification and reads them back as MuJoCo
// holds them before compiling.
class MujocoProxyGeomsTest : public TestSupport::MujocoSceneFixture
{
protected:
	void SetUp() override
	{
		MujocoSceneFixture::SetUp();
		m_Asset = AddMujocoAsset("arm");
		m_Spec.reset(mj_makeSpec());
	}

	// The geoms of `entity`, on a body of their own.
	std::vector<GeomRecord> BuildGeoms(Entity entity, const glm::vec3& worldScale)
	{
		m_Body = mjs_addBody(mjs_findBody(m_Spec.get(), "world"), nullptr);
		GeomContext context;
		context.Spec = m_Spec.get();
		context.ProxyEntity = entity;
		context.WorldScale = worldScale;
		context.SceneAsset = m_Asset.Raw();
		TryAddGeoms(m_Body, context);

		std::vector<GeomRecord> geoms;
		for (mjsElement* element = mjs_firstChild(m_Body, mjOBJ_GEOM, 0); element; element = mjs_nextChild(m_Body, element, 0))
			geoms.push_back({ mjs_getString(mjs_getName(element)), mjs_asGeom(element) });
		return geoms;
	}

	Ref<MujocoSceneAsset> m_Asset;
	std::unique_ptr<mjSpec, SpecDeleter> m_Spec;
	mjsBody* m_Body = nullptr;
};

enum class Kind
{
	Box,
	Sphere,
	Capsule,
	Cylinder
};

void AddCollider(Entity entity, Kind kind, int32_t condim)
{
	switch (kind)
	{
		case Kind::Box: entity.AddComponent<MujocoBoxColliderComponent>().Condim = condim; break;
		case Kind::Sphere: entity.AddComponent<MujocoSphereColliderComponent>().Condim = condim; break;
		case Kind::Capsule: entity.AddComponent<MujocoCapsuleColliderComponent>().Condim = condim; break;
		case Kind::Cylinder: entity.AddComponent<MujocoCylinderColliderComponent>().Condim = condim; break;
	}
}

} // namespace

// Radius 0.5 and half height 0.5 throughout (the component defaults). Upright: MuJoCo's geom Z
// laid along the entity's Y, a quarter turn about -X.
TEST_F(MujocoProxyGeomsTest, PrimitiveSizesOrientationAndContactFollowTheEntity)
{
	constexpr double H = 0.70710677;
	const std::array<double, 4> upright = { H, -H, 0, 0 };
	const std::array<double, 4> identity = { 1, 0, 0, 0 };
	struct Case
	{
		const char* Name;
		Kind Collider;
		glm::vec3 Scale;
		int32_t Condim;
		bool Joint;
		bool Convert;
		int Type;
		std::array<double, 3> Size;
		std::array<double, 4> Quat;
		int ExpectedCondim;
		double Density;
		double Margin;
	};
	const std::vector<Case> cases = {
		{ "box: full edges are the scale, Y and Z swapped", Kind::Box, { 2, 1, 4 }, -1, false, true, mjGEOM_BOX, { 0.9999, 1.9999, 0.4999 }, upright, 3, 0, 0.0005 },
		{ "box of zero scale keeps a valid size", Kind::Box, { 0, 0, 0 }, -1, false, true, mjGEOM_BOX, { 0.0001, 0.0001, 0.0001 }, upright, 3, 0, 0.0005 },
		{ "box with a joint has mass", Kind::Box, { 1, 1, 1 }, -1, true, true, mjGEOM_BOX, { 0.4999, 0.4999, 0.4999 }, upright, 3, 500, 0.0005 },
		{ "box without conversion keeps the size mapping", Kind::Box, { 2, 1, 4 }, -1, false, false, mjGEOM_BOX, { 0.9999, 1.9999, 0.4999 }, identity, 3, 0, 0.0005 },
		{ "sphere takes the largest scale", Kind::Sphere, { 1, 3, 2 }, -1, false, true, mjGEOM_SPHERE, { 1.5, 0, 0 }, identity, 6, 0, 0 },
		{ "sphere with condim 1", Kind::Sphere, { 1, 1, 1 }, 1, false, true, mjGEOM_SPHERE, { 0.5, 0, 0 }, identity, 1, 0, 0 },
		{ "capsule: radius from X and Z, length from Y, no inset", Kind::Capsule, { 2, 3, 1 }, -1, false, true, mjGEOM_CAPSULE, { 1.0, 1.5, 0 }, upright, 6, 0, 0 },
		{ "cylinder is inset", Kind::Cylinder, { 1, 1, 1 }, -1, true, true, mjGEOM_CYLINDER, { 0.4999, 0.4999, 0 }, upright, 3, 500, 0.0005 },
		{ "cylinder with condim 1 and no conversion", Kind::Cylinder, { 1, 2, 1 }, 1, false, false, mjGEOM_CYLINDER, { 0.4999, 0.9999, 0 }, identity, 1, 0, 0.0005 },
	};

	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		m_Asset->SetConvertZUpToYUp(c.Convert);
		Entity entity = GetScene().CreateEntity("proxy");
		AddCollider(entity, c.Collider, c.Condim);
		if (c.Joint)
			entity.AddComponent<MujocoJointComponent>();

		const std::vector<GeomRecord> geoms = BuildGeoms(entity, c.Scale);
		ASSERT_EQ(geoms.size(), 1u);
		const mjsGeom& geom = *geoms[0].Geom;
		EXPECT_EQ(geoms[0].Name, fmt::format("pindo_geom_{}", entity.GetUUID()));
		EXPECT_EQ(geom.type, c.Type);
		for (int i = 0; i < 3; ++i)
			EXPECT_NEAR(geom.size[i], c.Size[i], 1e-6) << "size " << i;
		for (int i = 0; i < 4; ++i)
			EXPECT_NEAR(geom.quat[i], c.Quat[i], 1e-6) << "quat " << i;
		EXPECT_EQ(geom.condim, c.ExpectedCondim);
		EXPECT_EQ(geom.density, c.Density);
		EXPECT_NEAR(geom.margin, c.Margin, 1e-9);
		if (c.Margin > 0)
		{
			EXPECT_NEAR(geom.gap, 0.0004, 1e-9);
		}
		EXPECT_EQ(geom.pos[0], 0.0);
	}
}

TEST_F(MujocoProxyGeomsTest, SharedContactSettingsComeFromTheColliderAndTheContext)
{
	Entity entity = GetScene().CreateEntity("proxy");
	auto& box = entity.AddComponent<MujocoBoxColliderComponent>();
	box.Friction = { 0.7f, 0.02f, 0.003f };
	box.Contype = 2;
	box.Conaffinity = 4;

	const mjsGeom& geom = *BuildGeoms(entity, { 1, 1, 1 })[0].Geom;
	EXPECT_DOUBLE_EQ(geom.friction[0], double(0.7f));
	EXPECT_DOUBLE_EQ(geom.friction[1], double(0.02f));
	EXPECT_DOUBLE_EQ(geom.friction[2], double(0.003f));
	EXPECT_EQ(geom.contype, 2);
	EXPECT_EQ(geom.conaffinity, 4);
	EXPECT_EQ(geom.priority, 1);
	EXPECT_DOUBLE_EQ(geom.solref[0], 0.004000000189989805);
	EXPECT_DOUBLE_EQ(geom.solref[1], 1.0);
	EXPECT_DOUBLE_EQ(geom.solimp[0], 0.8999999761581421);
	EXPECT_DOUBLE_EQ(geom.solimp[1], 0.949999988079071);
}

// Two kinds on one entity must not repeat a name, or the model would not compile; a mesh collider
// without a mesh adds nothing and says so once.
TEST_F(MujocoProxyGeomsTest, FurtherKindsGetSuffixedNamesAndMeshCollidersWithoutMeshAddNothing)
{
	Entity entity = GetScene().CreateEntity("proxy");
	entity.AddComponent<MujocoMeshColliderComponent>();
	entity.AddComponent<MujocoSphereColliderComponent>();
	entity.AddComponent<MujocoBoxColliderComponent>();

	const std::vector<GeomRecord> geoms = BuildGeoms(entity, { 1, 1, 1 });
	const UUID id = entity.GetUUID();
	ASSERT_EQ(geoms.size(), 2u);
	EXPECT_EQ(geoms[0].Name, fmt::format("pindo_geom_{}", id));
	EXPECT_EQ(geoms[0].Geom->type, mjGEOM_BOX);
	EXPECT_EQ(geoms[1].Name, fmt::format("pindo_geom_{}_k1", id));
	EXPECT_EQ(geoms[1].Geom->type, mjGEOM_SPHERE);
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), "its mesh collider adds no geom"), 1u);

	mjModel* model = mj_compile(m_Spec.get(), nullptr);
	EXPECT_NE(model, nullptr) << mjs_getError(m_Spec.get());
	mj_deleteModel(model);
}

} // namespace Vorna
