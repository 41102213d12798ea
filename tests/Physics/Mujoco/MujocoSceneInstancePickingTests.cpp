#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Physics/Mujoco/MujocoSelection.h"

#include "MujocoBuildFixture.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <functional>
#include <optional>

namespace Vorna {

namespace {

// An arm on a mobile base (base > shoulder > forearm > hand) beside a crate fixed to the world,
// over a floor.
constexpr const char* MobileArmModel = R"(
<mujoco model="mobile_arm">
  <worldbody>
    <geom name="floor" type="plane" size="5 5 0.1"/>
    <body name="base" pos="0 0 0.2">
      <freejoint/>
      <geom name="chassis" type="box" size="0.3 0.2 0.1"/>
      <body name="shoulder" pos="0 0 0.15">
        <joint type="hinge" axis="0 0 1"/>
        <geom name="upper_arm" type="capsule" fromto="0 0 0 0 0 0.3" size="0.03"/>
        <body name="forearm" pos="0 0 0.3">
          <joint type="hinge" axis="0 1 0"/>
          <geom name="lower_arm" type="capsule" fromto="0 0 0 0.3 0 0" size="0.025"/>
          <body name="hand" pos="0.3 0 0">
            <geom name="palm" type="box" size="0.04 0.04 0.02"/>
          </body>
        </body>
      </body>
    </body>
    <body name="crate" pos="2 0 0.1">
      <geom name="crate_geom" type="box" size="0.1 0.1 0.1"/>
    </body>
  </worldbody>
</mujoco>
)";

const UUID SelectionContext(42);

class MujocoSceneInstancePickingTest : public TestSupport::MujocoBuildFixture
{
protected:
	void SetUp() override
	{
		MujocoBuildFixture::SetUp();
		m_Root = AddRoot(GetScene(), AddMujocoAsset("mobile_arm", MobileArmModel));
		m_Instance = Build(m_Root);
		ASSERT_TRUE(m_Instance->IsCompiled());
	}

	void TearDown() override
	{
		SelectionManager::DeselectAll();
		m_Instance = nullptr;
		MujocoBuildFixture::TearDown();
	}

	Entity ChildNamed(const std::string& name)
	{
		for (UUID id : m_Root.Children())
		{
			if (Entity child = GetScene().TryGetEntityWithUUID(id); child && child.Name() == name)
				return child;
		}
		return {};
	}

	Entity m_Root;
	Ref<MujocoSceneInstance> m_Instance;
};

} // namespace

TEST_F(MujocoSceneInstancePickingTest, PickedGeomsLeadToTheirRootBodysEntity)
{
	const Entity base = ChildNamed("base");
	ASSERT_TRUE(base);
	EXPECT_EQ(m_Instance->GetRootBodyForGeom(m_Scene, m_Instance->GetGeomId("palm")), base);
	EXPECT_EQ(m_Instance->GetRootBodyForGeom(m_Scene, m_Instance->GetGeomId("chassis")), base);
	EXPECT_EQ(m_Instance->GetFirstRootBody(m_Scene), base);

	for (const int geom : { m_Instance->GetGeomId("floor"), -1, int(m_Instance->GetModel()->ngeom) })
		EXPECT_FALSE(m_Instance->GetRootBodyForGeom(m_Scene, geom)) << geom;
	EXPECT_FALSE(m_Instance->GetRootBodyForGeom(nullptr, m_Instance->GetGeomId("palm")));

	// Without the base's entity the arm has no root to pick, and the crate is the first root body.
	GetScene().DestroyEntity(base);
	EXPECT_FALSE(m_Instance->GetRootBodyForGeom(m_Scene, m_Instance->GetGeomId("palm")));
	EXPECT_EQ(m_Instance->GetFirstRootBody(m_Scene), ChildNamed("crate"));
}

TEST_F(MujocoSceneInstancePickingTest, SelectingABodyLightsTheGeomsOfItsSubtree)
{
	Entity other = AddRoot(GetScene(), AddMujocoAsset("unbuilt", MobileArmModel));
	Entity stray = AddEntity(GetScene(), "stray", other);
	stray.AddComponent<MujocoGeomComponent>(0);
	Entity orphan = AddEntity(GetScene(), "orphan");
	orphan.AddComponent<MujocoGeomComponent>(0);

	auto withId = [&](const char* name, std::optional<int> id = std::nullopt) {
		Entity geom = ChildNamed(name);
		if (id)
			geom.GetComponent<MujocoGeomComponent>().ID = *id;
		return geom;
	};
	const int ngeom = m_Instance->GetModel()->ngeom;
	const struct
	{
		const char* Name;
		const char* Selected; // a child of the root; null selects nothing
		std::function<Entity()> Geom;
		bool Lit;
	} cases[] = {
		{ "the body's own geom", "hand", [&] { return withId("palm"); }, true },
		{ "a child body's geom, the parent selected", "shoulder", [&] { return withId("palm"); }, true },
		{ "a geom above the selected body", "forearm", [&] { return withId("upper_arm"); }, false },
		{ "nothing selected", nullptr, [&] { return withId("palm"); }, false },
		{ "a world geom", "base", [&] { return withId("floor"); }, false },
		{ "index ngeom", "base", [&] { return withId("chassis", ngeom); }, false },
		{ "negative index", "base", [&] { return withId("chassis", -1); }, false },
		{ "the geom entity alone selected", "chassis", [&] { return withId("chassis", m_Instance->GetGeomId("chassis")); }, false },
		{ "no instance yet", "base", [&] { return stray; }, false },
		{ "no MuJoCo scene above", "base", [&] { return orphan; }, false },
		{ "no geom component", "base", [&] { return ChildNamed("base"); }, false },
		{ "the null entity", "base", [&] { return Entity(); }, false },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		SelectionManager::DeselectAll();
		if (c.Selected)
			SelectionManager::Select(SelectionContext, ChildNamed(c.Selected).GetUUID());
		EXPECT_EQ(MujocoSelection::IsGeomHighlightedBySelection(c.Geom()), c.Lit);
	}
}

} // namespace Vorna
