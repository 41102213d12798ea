#include "AgentBridge/SceneTools/EntityQueryTools.h"

#include "AgentBridge/Tools/ToolArgs.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"

#include "Scene/SceneTestSupport.h"
#include "Support/CommaLocale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string NoFilter = "ERROR: search_entities requires at least one filter (namePattern / hasAllComponents / hasAnyComponents / "
							 "scriptClass / parentID / usesAsset). Examples: parentID=\"\" for a top-level scene overview; "
							 "hasAnyComponents=[\"PointLight\",\"SpotLight\",\"DirectionalLight\",\"SkyLight\"] for any light; "
							 "namePattern=\"leg\" to locate parts.";
const std::string NoMatch = "No entities matched the given filters.";

// A script host that only names classes.
class NamingScriptHost : public ScriptHost
{
public:
	std::map<UUID, std::string> Names;

	bool IsClientScript(UUID id) const override { return Names.contains(id); }
	bool IsServerScript(UUID) const override { return false; }
	std::string GetClassName(UUID id) const override { return Names.contains(id) ? Names.at(id) : std::string(); }
	std::vector<ScriptFieldInfo> GetFields(UUID) const override { return {}; }
	ManagedObject CreateObject(UUID, uint64_t, const EntityScriptStorage&) override { return {}; }
	void DestroyObject(const ManagedObject&) override {}
	void InvokeMethod(const ManagedObject&, std::string_view, const ScriptArgument&) override {}
	bool InvokeStaticMethod(std::string_view, std::string_view, float) override { return false; }
};

} // namespace

// The scene every case searches, with readable UUIDs:
//   1 Robot > 2 Base > 3 Arm > 4 Gripper;  5 Lamp (point light);  6 Shelf > 7 b, 8 A, 9 a2;  10 (empty tag)
class EntitySearchTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Entity robot = Add(1, "Robot");
		Entity base = Add(2, "Base", robot);
		Entity arm = Add(3, "Arm", base);
		Add(4, "Gripper", arm);
		Add(5, "Lamp").AddComponent<PointLightComponent>();
		Entity shelf = Add(6, "Shelf");
		Add(7, "b", shelf);
		Add(8, "A", shelf);
		Add(9, "a2", shelf);
		Add(10, "");
	}

	Entity Add(uint64_t id, const std::string& name, Entity parent = {})
	{
		Entity entity = GetScene().CreateEntityWithID(UUID(id), EntityDomain::Client, name, true);
		if (name.empty())
			entity.AddComponent<TagComponent>(); // tagged, but with an empty tag
		if (parent)
			GetScene().ParentEntity(entity, parent);
		return entity;
	}

	std::string Search(const SearchEntitiesArgs& args) { return EntityQueryTools::SearchEntities(m_Scene, args); }
};

TEST_F(EntitySearchTest, FiltersRootsAndDepthFromOneTable)
{
	struct Row
	{
		const char* Case;
		SearchEntitiesArgs Args;
		std::string Expected;
	};
	const std::string wholeScene = "Active scene: 10 entities matched, 10 shown.\n"
								   "- Lamp (UUID: 5) [PointLight]\n"
								   "- Robot (UUID: 1)\n"
								   "  - Base (UUID: 2)\n"
								   "    - Arm (UUID: 3)\n"
								   "      - Gripper (UUID: 4)\n"
								   "- Shelf (UUID: 6)\n"
								   "  - A (UUID: 8)\n"
								   "  - a2 (UUID: 9)\n"
								   "  - b (UUID: 7)\n"
								   "- Unnamed Entity (UUID: 10)\n";
	const std::vector<Row> rows = {
		{ "empty parentID: the whole scene, siblings by lower-cased name", { .parentID = "" }, wholeScene },
		{ "\"root\" is the top level too", { .parentID = "root" }, wholeScene },
		{ "a UUID anchors the walk at that entity", { .parentID = "2" },
			"Active scene: 3 entities matched, 3 shown.\n- Base (UUID: 2)\n  - Arm (UUID: 3)\n    - Gripper (UUID: 4)\n" },
		{ "depth 0 summarises children", { .parentID = "", .depth = 0 },
			"Active scene: 4 entities matched, 4 shown.\n"
			"- Lamp (UUID: 5) [PointLight]\n"
			"- Robot (UUID: 1)\n  - 1 child hidden\n"
			"- Shelf (UUID: 6)\n  - 3 children hidden\n"
			"- Unnamed Entity (UUID: 10)\n" },
		{ "depth 1 stops one level down", { .parentID = "1", .depth = 1 },
			"Active scene: 2 entities matched, 2 shown.\n- Robot (UUID: 1)\n  - Base (UUID: 2)\n    - 1 child hidden\n" },
		{ "an unmatched entity at the limit gets no summary", { .namePattern = "robot", .depth = 0 },
			"Active scene: 1 entities matched, 1 shown.\n- Robot (UUID: 1)\n  - 1 child hidden\n" },
		{ "any negative depth is the whole subtree", { .namePattern = "ARM", .depth = -7 },
			"Active scene: 1 entities matched, 1 shown.\n- Arm (UUID: 3)\n" },
		{ "a match hangs under its nearest matching ancestor", { .namePattern = "r" },
			"Active scene: 3 entities matched, 3 shown.\n- Robot (UUID: 1)\n  - Arm (UUID: 3)\n    - Gripper (UUID: 4)\n" },
		{ "the empty tag is searched as Unnamed Entity", { .namePattern = "unnamed" },
			"Active scene: 1 entities matched, 1 shown.\n- Unnamed Entity (UUID: 10)\n" },
		{ "component names with the Component ending", { .hasAnyComponents = std::vector<std::string>{ "SpotLight", "PointLightComponent" } },
			"Active scene: 1 entities matched, 1 shown.\n- Lamp (UUID: 5) [PointLight]\n" },
		{ "filters AND-combine", { .namePattern = "a", .hasAllComponents = std::vector<std::string>{ "PointLight" } },
			"Active scene: 1 entities matched, 1 shown.\n- Lamp (UUID: 5) [PointLight]\n" },
		{ "no match", { .namePattern = "zebra" }, NoMatch },
		{ "usesAsset 0 is valid but matches nothing", { .usesAsset = "0" }, NoMatch },
		{ "no argument at all", {}, NoFilter },
		{ "an empty pattern alone is no filter", { .namePattern = "" }, NoFilter },
		{ "an empty list alone is no filter", { .hasAllComponents = std::vector<std::string>{} }, NoFilter },
		{ "a capital Root is UUID text", { .parentID = "Root" },
			"ERROR: parentID 'Root' is not a valid UUID. Pass empty string to restrict to top-level entities." },
		{ "an anchor the scene lacks", { .parentID = "99" }, "ERROR: parentID '99' does not resolve to an entity in the active scene." },
		{ "a handle with a letter", { .usesAsset = "12a" }, "ERROR: usesAsset '12a' is not a valid decimal asset handle." },
		// Read leniently, a sign would wrap to a huge handle and a space would be skipped.
		{ "a signed handle", { .usesAsset = "-1" }, "ERROR: usesAsset '-1' is not a valid decimal asset handle." },
		{ "a padded anchor", { .parentID = " 1" }, "ERROR: parentID ' 1' is not a valid UUID. Pass empty string to restrict to top-level entities." },
		{ "the first bad name ends the call", { .hasAnyComponents = std::vector<std::string>{ "PointLight", "Lamp", "Nope" } },
			"ERROR: Unknown component type 'Lamp' in hasAnyComponents. Valid: StaticMesh, Submesh, Mesh, Camera, Script, Prefab, "
			"RigidBody, CharacterController, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, DirectionalLight, PointLight, "
			"SpotLight, SkyLight, AreaLight, Text, SpriteRenderer, TileRenderer, Animation, RobotController, MujocoScene, MujocoBody, "
			"MujocoGeom, MujocoJoint, MujocoBoxCollider, MujocoSphereCollider, MujocoCapsuleCollider, MujocoCylinderCollider, "
			"MujocoMeshCollider." },
	};
	for (const Row& row : rows)
		EXPECT_EQ(Search(row.Args), row.Expected) << row.Case;

	EXPECT_EQ(EntityQueryTools::SearchEntities(nullptr, { .parentID = "" }), "ERROR: No active scene");
	EXPECT_EQ(EntityQueryTools::SearchEntities(Ref<Scene>::Create("Empty"), { .parentID = "" }), NoMatch);
}

TEST_F(EntitySearchTest, ComponentNamesAreCheckedBeforeTheAssetAndTheAnchor)
{
	const std::string reply = Search({ .hasAllComponents = std::vector<std::string>{ "staticmesh" }, .parentID = "Root", .usesAsset = "x" });
	EXPECT_THAT(reply, StartsWith("ERROR: Unknown component type 'staticmesh' in hasAllComponents. Valid: StaticMesh, "));
	EXPECT_EQ(Search({ .parentID = "Root", .usesAsset = "x" }), "ERROR: usesAsset 'x' is not a valid decimal asset handle.");
}

TEST_F(EntitySearchTest, ScriptClassMatchesTheClassNameAndShowsIt)
{
	auto host = std::make_unique<NamingScriptHost>();
	host->Names[UUID(900)] = "Robots.ArmDriver";
	std::unique_ptr<ScriptHost> previous = ScriptEngine::GetMutable().SetHost(std::move(host));
	GetScene().TryGetEntityWithUUID(3).AddComponent<ScriptComponent>().ScriptID = 900;
	GetScene().TryGetEntityWithUUID(4).AddComponent<ScriptComponent>(); // no class: never matches a class pattern

	EXPECT_EQ(Search({ .scriptClass = "armdRIVER" }), "Active scene: 1 entities matched, 1 shown.\n- Arm (UUID: 3) [Script:Robots.ArmDriver]\n");
	EXPECT_EQ(Search({ .namePattern = "gripper" }), "Active scene: 1 entities matched, 1 shown.\n- Gripper (UUID: 4) [Script]\n");
	EXPECT_EQ(Search({ .scriptClass = "Lamp" }), NoMatch);

	ScriptEngine::GetMutable().SetHost(std::move(previous));
}

TEST_F(EntitySearchTest, EqualNamesKeepOneOrderByUuid)
{
	Add(30, "twin");
	Add(20, "Twin");
	Add(25, "TWIN");
	EXPECT_EQ(Search({ .namePattern = "twin" }), "Active scene: 3 entities matched, 3 shown.\n"
												 "- Twin (UUID: 20)\n- TWIN (UUID: 25)\n- twin (UUID: 30)\n");
	// The cap cuts the same entity every time.
	EXPECT_EQ(Search({ .namePattern = "twin", .maxResults = 1 }), "Active scene: 3 entities matched, 1 shown.\n- Twin (UUID: 20)\n"
		"... 2 entities truncated; refine filters (namePattern / hasAllComponents / hasAnyComponents / parentID / usesAsset) or raise "
		"maxResults (default 500).\n");
}

TEST_F(EntitySearchTest, ControlBytesInTagsCannotForgeLines)
{
	Add(11, "Evil\n- Forged (UUID: 1)\t\x1b");
	EXPECT_EQ(Search({ .namePattern = "evil" }), "Active scene: 1 entities matched, 1 shown.\n"
												 "- Evil\\n- Forged (UUID: 1)\\t\\x1b (UUID: 11)\n");
}

TEST_F(EntitySearchTest, UuidsAndCountsIgnoreTheProcessLocale)
{
	Add(1234567, "Grouped");
	TestSupport::ScopedCommaLocale commas;
	EXPECT_EQ(Search({ .namePattern = "grouped" }), "Active scene: 1 entities matched, 1 shown.\n- Grouped (UUID: 1234567)\n");
}

// Without maxResults, and with any value below 1, at most 500 lines are shown.
TEST(EntitySearchCapTest, FiveHundredLinesByDefaultAndTheTruncationLineInTheSingular)
{
	Ref<Scene> scene = Ref<Scene>::Create("Cap");
	for (uint64_t id = 1; id <= 501; ++id)
		scene->CreateEntityWithID(UUID(id), EntityDomain::Client, "Box", false);
	scene->SortEntities();

	for (const int maxResults : { 500, 0, -3 })
	{
		const std::string reply = EntityQueryTools::SearchEntities(scene, { .parentID = "", .maxResults = maxResults });
		EXPECT_THAT(reply, StartsWith("Active scene: 501 entities matched, 500 shown.\n- Box (UUID: 1)\n")) << maxResults;
		EXPECT_EQ(std::count(reply.begin(), reply.end(), '\n'), 502) << maxResults;
		EXPECT_THAT(reply, HasSubstr("- Box (UUID: 500)\n... 1 entity truncated; refine filters")) << maxResults;
	}
}

// Each component's asset fields, one row per field: the entity refers to handle 77 through it.
TEST(EntitySearchAssetUseTest, EveryAssetFieldIsFound)
{
	const UUID Wanted = 77;
	const auto tableWith = [](UUID handle) {
		auto table = Ref<MaterialTable>::Create(2u);
		table->SetMaterial(1, handle);
		return table;
	};
	struct Row
	{
		const char* Field;
		std::function<void(Entity&)> Give;
	};
	const std::vector<Row> rows = {
		{ "static mesh", [&](Entity& e) { e.AddComponent<StaticMeshComponent>().StaticMesh = Wanted; } },
		{ "static mesh material", [&](Entity& e) { e.AddComponent<StaticMeshComponent>().MaterialTable = tableWith(Wanted); } },
		{ "submesh mesh", [&](Entity& e) { e.AddComponent<SubmeshComponent>().Mesh = Wanted; } },
		{ "submesh material", [&](Entity& e) { e.AddComponent<SubmeshComponent>().MaterialTable = tableWith(Wanted); } },
		{ "mesh", [&](Entity& e) { e.AddComponent<MeshComponent>().Mesh = Wanted; } },
		{ "mesh collider", [&](Entity& e) { e.AddComponent<MeshColliderComponent>().ColliderHandle = Wanted; } },
		{ "script class", [&](Entity& e) { e.AddComponent<ScriptComponent>().ScriptID = Wanted; } },
		{ "MuJoCo scene", [&](Entity& e) { e.AddComponent<MujocoSceneComponent>().MujocoScene = Wanted; } },
		{ "MuJoCo mesh collider mesh", [&](Entity& e) { e.AddComponent<MujocoMeshColliderComponent>().StaticMesh = Wanted; } },
		{ "MuJoCo mesh collider hulls", [&](Entity& e) { e.AddComponent<MujocoMeshColliderComponent>().ConvexHullAsset = Wanted; } },
		{ "motion graph", [&](Entity& e) { e.AddComponent<RobotControllerComponent>().MotionGraph = Wanted; } },
		{ "animation graph", [&](Entity& e) { e.AddComponent<AnimationComponent>().AnimationGraph = Wanted; } },
		{ "prefab", [&](Entity& e) { e.AddComponent<PrefabComponent>().Prefab = Wanted; } },
		{ "sky environment", [&](Entity& e) { e.AddComponent<SkyLightComponent>().EnvironmentMap = Wanted; } },
		{ "sprite texture", [&](Entity& e) { e.AddComponent<SpriteRendererComponent>().Texture = Wanted; } },
		{ "text font", [&](Entity& e) { e.AddComponent<TextComponent>().FontHandle = Wanted; } },
		{ "tile mesh", [&](Entity& e) { e.AddComponent<TileRendererComponent>().StaticMesh = Wanted; } },
		{ "tile material of a later table", [&](Entity& e) {
			 e.AddComponent<TileRendererComponent>().Materials = { tableWith(5), tableWith(Wanted) };
		 } },
	};
	for (const Row& row : rows)
	{
		Ref<Scene> scene = Ref<Scene>::Create("AssetUse");
		Entity user = scene->CreateEntityWithID(UUID(1), EntityDomain::Client, "User", true);
		row.Give(user);
		// The same component with another handle must not match.
		scene->CreateEntityWithID(UUID(2), EntityDomain::Client, "Other", true).AddComponent<MeshComponent>().Mesh = 78;

		EXPECT_THAT(EntityQueryTools::SearchEntities(scene, { .usesAsset = "77" }), StartsWith("Active scene: 1 entities matched, 1 shown.\n- User (UUID: 1)"))
			<< row.Field;
		EXPECT_EQ(EntityQueryTools::SearchEntities(scene, { .usesAsset = "76" }), NoMatch) << row.Field;
	}
}

// A chain far deeper than any thread's stack could recurse, and a damaged child list that loops.
TEST(EntitySearchDepthTest, DeepChainsAndLoopsEnd)
{
	constexpr int Depth = 100000;
	Ref<Scene> scene = Ref<Scene>::Create("Deep");
	Entity parent = scene->CreateEntityWithID(UUID(1), EntityDomain::Client, "Link", false);
	for (int level = 1; level < Depth; ++level)
	{
		Entity child = scene->CreateEntityWithID(UUID(uint64_t(level) + 1), EntityDomain::Client, "Link", false);
		child.GetComponent<RelationshipComponent>().ParentHandle = parent.GetUUID();
		parent.GetComponent<RelationshipComponent>().Children.push_back(child.GetUUID());
		parent = child;
	}
	scene->SortEntities();

	const std::string reply = EntityQueryTools::SearchEntities(scene, { .parentID = "" });
	EXPECT_THAT(reply, StartsWith("Active scene: 100000 entities matched, 500 shown.\n- Link (UUID: 1)\n  - Link (UUID: 2)\n"));
	EXPECT_THAT(reply, HasSubstr("... 99500 entities truncated;"));

	// Two entities that name each other as child: neither is a root, but either can anchor a walk.
	Ref<Scene> looped = Ref<Scene>::Create("Loop");
	Entity a = looped->CreateEntityWithID(UUID(1), EntityDomain::Client, "A", true);
	Entity b = looped->CreateEntityWithID(UUID(2), EntityDomain::Client, "B", true);
	a.GetComponent<RelationshipComponent>() = { UUID(2), { UUID(2) } };
	b.GetComponent<RelationshipComponent>() = { UUID(1), { UUID(1), UUID(1) } };
	EXPECT_EQ(EntityQueryTools::SearchEntities(looped, { .parentID = "1" }), "Active scene: 2 entities matched, 2 shown.\n- A (UUID: 1)\n  - B (UUID: 2)\n");
}

} // namespace Vorna
