#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "SceneFixture.h"

#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

#include "Support/LogFiles.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"
#include "Support/UnprivilegedUser.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <sys/stat.h>

namespace Vorna {
namespace {

using TestSupport::ReadTextFile;

const std::filesystem::path s_GoldenScene = TestSupport::TestsSourceDirectory() / "Scene" / "Serialization" / "Golden" / "FixtureScene.vscene";

class SceneSerializerTest : public TestSupport::SerializerFixture
{
protected:
	std::string EmitEntity(Entity entity)
	{
		YAML::Emitter out;
		out << YAML::BeginSeq;
		SceneSerializer::SerializeEntity(out, entity, m_Scene);
		out << YAML::EndSeq;
		return out.c_str();
	}

	// The entity's map as read back.
	YAML::Node EntityNode(Entity entity) { return YAML::Load(EmitEntity(entity))[0]; }

	static std::vector<std::string> Keys(const YAML::Node& map)
	{
		std::vector<std::string> keys;
		for (const auto& entry : map)
			keys.push_back(entry.first.Scalar());
		return keys;
	}
};

TEST_F(SceneSerializerTest, FixtureSceneIsWrittenAsTheGoldenFileInAnyLocale)
{
	BuildFixtureScene();
	const std::string golden = ReadTextFile(s_GoldenScene);
	ASSERT_FALSE(golden.empty()) << s_GoldenScene;

	const std::filesystem::path path = m_Root / "Fixture.vscene";
	ASSERT_TRUE(SceneSerializer(m_Scene).Serialize(path));
	EXPECT_EQ(ReadTextFile(path), golden);

	TestSupport::ScopedCommaLocale comma;
	const std::filesystem::path commaPath = m_Root / "Comma.vscene";
	ASSERT_TRUE(SceneSerializer(m_Scene).Serialize(commaPath));
	EXPECT_EQ(ReadTextFile(commaPath), golden);
}

TEST_F(SceneSerializerTest, SavingTwiceGivesTheSameBytesAndMarksTheSceneSaved)
{
	BuildFixtureScene();
	const std::filesystem::path path = m_Root / "Scenes" / "Arena.vscene";
	EXPECT_TRUE(m_Scene->HasUnsavedChanges());

	ASSERT_TRUE(SceneSerializer(m_Scene).Serialize(path));
	const std::string first = ReadTextFile(path);
	EXPECT_FALSE(m_Scene->HasUnsavedChanges());
	ASSERT_TRUE(SceneSerializer(m_Scene).Serialize(path));
	EXPECT_EQ(ReadTextFile(path), first);

	// The editor camera is saved in the file but is no change to the scene.
	EXPECT_NE(first.find("EditorCamera:"), std::string::npos);
	EXPECT_EQ(SceneSerializer(m_Scene).SerializeToString(false).find("EditorCamera"), std::string::npos);
	m_Scene->GetSettings().EditorCamera.Distance += 3.0f;
	EXPECT_FALSE(m_Scene->HasUnsavedChanges());

	m_Scene->GetEntityWithUUID(100).GetComponent<TransformComponent>().Translation.x += 1e-6f;
	EXPECT_TRUE(m_Scene->HasUnsavedChanges()) << "a move smaller than six digits show is still a change";
}

TEST_F(SceneSerializerTest, AutosaveWritesTheAutoFileBesideTheSceneAndLeavesItUnsaved)
{
	BuildFixtureScene();
	const std::filesystem::path path = m_Root / "Arena.vscene";
	ASSERT_TRUE(SceneSerializer(m_Scene).Serialize(path));
	const std::string saved = ReadTextFile(path);
	const std::filesystem::path assets = m_Project->GetConfig().ProjectDirectory / "Assets";
	EXPECT_TRUE(std::filesystem::exists(assets / "Scripts" / "Source" / "Generated" / "ArenaPolicyIds.cs")) << "a save exports the policy ids";
	std::filesystem::remove_all(assets);

	m_Scene->GetEntityWithUUID(100).GetComponent<TagComponent>().Tag = "Renamed";
	const std::filesystem::path autosave = SceneSerializer::GetAutosavePath(path);
	EXPECT_EQ(autosave, m_Root / "Arena.vscene.auto");
	ASSERT_TRUE(SceneSerializer(m_Scene).Serialize(autosave, m_Scene->ComputeSerializedHash()));

	EXPECT_NE(ReadTextFile(autosave).find("Tag: Renamed"), std::string::npos);
	EXPECT_EQ(ReadTextFile(path), saved);
	EXPECT_TRUE(m_Scene->HasUnsavedChanges());
	EXPECT_FALSE(std::filesystem::exists(assets)) << "an autosave exports no policy ids";
}

TEST_F(SceneSerializerTest, FailedSaveReportsFalseKeepsTheTargetAndTheSceneDirty)
{
	BuildFixtureScene();
	// Root ignores permission bits, so the write is made to fail by a file where a folder must be.
	const std::filesystem::path blocker = m_Root / "NotAFolder";
	std::ofstream(blocker) << "x";
	EXPECT_FALSE(SceneSerializer(m_Scene).Serialize(blocker / "Arena.vscene"));
	EXPECT_TRUE(m_Scene->HasUnsavedChanges());

	// A folder at the target itself cannot be replaced either; it stays as it was.
	const std::filesystem::path folderTarget = m_Root / "Folder.vscene";
	std::filesystem::create_directory(folderTarget);
	EXPECT_FALSE(SceneSerializer(m_Scene).Serialize(folderTarget));
	EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
	EXPECT_TRUE(m_Scene->HasUnsavedChanges());
}

// A read-only scene (a protected checkout) is never replaced: the save fails, says why, and the
// scene keeps its unsaved changes.
TEST_F(SceneSerializerTest, ReadOnlySceneIsNotReplacedByAnUnprivilegedUser)
{
	BuildFixtureScene();
	const std::filesystem::path folder = m_Root / "Checkout";
	std::filesystem::create_directories(folder);
	ASSERT_EQ(chmod(folder.c_str(), 0777), 0) << "the folder alone would allow the rename";
	const std::filesystem::path path = folder / "Arena.vscene";
	std::ofstream(path) << "protected";
	ASSERT_EQ(chmod(path.c_str(), 0444), 0);

	if (const std::string why = TestSupport::WhyUnprivilegedUserCannotReach(folder); !why.empty())
		GTEST_SKIP() << why;
	// The log is private to its owner: read it through a handle opened before the privileges go.
	std::ifstream log(Log::GetLogsDirectory() / "VORNA.log");
	TestSupport::ExpectAsUnprivilegedUser([&] {
		std::string failures;
		if (SceneSerializer(m_Scene).Serialize(path))
			failures += "the save reported success\n";
		if (ReadTextFile(path) != "protected")
			failures += "the file was replaced\n";
		if (!m_Scene->HasUnsavedChanges())
			failures += "the scene was marked saved\n";
		Log::GetCoreLogger()->flush();
		const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
		if (logged.find("Failed to save scene 'Fixture' to '" + path.string() + "': Permission denied") == std::string::npos)
			failures += "no reason was logged:\n" + logged;
		return failures;
	});
}

TEST_F(SceneSerializerTest, EntitiesComeInUnsignedUuidOrderAndPrefabsWithoutInstancesAreLeftOut)
{
	Create(std::numeric_limits<uint64_t>::max(), "Max");
	Create(5, "Five");
	Create(uint64_t(1) << 63, "High");
	m_Scene->GetPrefabManager().RegisterEntity(77, 5);
	m_Scene->GetPrefabManager().UnregisterEntity(77, 5);

	const YAML::Node document = YAML::Load(SceneSerializer(m_Scene).SerializeToString(false));
	EXPECT_EQ(Keys(document), (std::vector<std::string>{ "Scene", "SceneSettings", "PrefabManager", "Entities", "SceneAudio" }));
	ASSERT_EQ(document["Entities"].size(), 3u);
	EXPECT_EQ(document["Entities"][0]["Entity"].Scalar(), "5");
	EXPECT_EQ(document["Entities"][1]["Entity"].Scalar(), "9223372036854775808");
	EXPECT_EQ(document["Entities"][2]["Entity"].Scalar(), "18446744073709551615");
	EXPECT_EQ(document["PrefabManager"].size(), 0u);
}

TEST_F(SceneSerializerTest, SavingRestoresAnimationGraphsToTheirInitialState)
{
	Entity animated = Create(1, "Animated");
	auto graph = Ref<AnimationGraph::AnimationGraph>::Create(UUID(5), 0u);
	animated.AddComponent<AnimationComponent>().AnimationGraphInstance = graph;
	graph->Process(3.0f);
	graph->RaiseEvent(Identifier("Step"));

	ASSERT_TRUE(SceneSerializer(m_Scene).Serialize(m_Root / "Animated.vscene"));
	EXPECT_EQ(graph->GetQueuedEventCount(), 0u) << "re-initialised before writing";
}

// Which keys an entity's map holds, for the cases where a key is written only under a condition.
TEST_F(SceneSerializerTest, ConditionalKeys)
{
	struct Case
	{
		const char* Name;
		std::function<void(Entity)> Build;
		std::function<void(const YAML::Node&)> Check;
	};
	const std::vector<Case> cases = {
		{ "creation components only, in order",
		  [](Entity) {},
		  [](const YAML::Node& node) {
			  EXPECT_EQ(Keys(node), (std::vector<std::string>{ "Entity", "Domain", "TagComponent", "Parent", "Children", "TransformComponent" }));
			  EXPECT_EQ(node["Parent"].Scalar(), "0");
			  EXPECT_TRUE(node["Children"].IsSequence() && node["Children"].size() == 0);
		  } },
		{ "no domain component writes Client",
		  [](Entity e) { e.RemoveComponent<DomainComponent>(); },
		  [](const YAML::Node& node) { EXPECT_EQ(node["Domain"].Scalar(), "Client"); } },
		{ "animation without live graph has no GraphInputs",
		  [](Entity e) { e.AddComponent<AnimationComponent>().AnimationGraph = 3; },
		  [](const YAML::Node& node) { EXPECT_EQ(Keys(node["AnimationComponent"]), std::vector<std::string>{ "AnimationGraph" }); } },
		{ "animation with live graph has GraphInputs",
		  [](Entity e) { e.AddComponent<AnimationComponent>().AnimationGraphInstance = Ref<AnimationGraph::AnimationGraph>::Create(UUID(1), 0u); },
		  [](const YAML::Node& node) { EXPECT_TRUE(node["AnimationComponent"]["GraphInputs"].IsMap()); } },
		{ "robot controller without policies has no Policies, a slot without joints no DrivenJoints",
		  [](Entity e) { e.AddComponent<RobotControllerComponent>(); },
		  [](const YAML::Node& node) { EXPECT_EQ(Keys(node["RobotControllerComponent"]), std::vector<std::string>{ "MotionGraph" }); } },
		{ "policy slot without driven joints",
		  [](Entity e) { e.AddComponent<RobotControllerComponent>().Policies.push_back({ 1, "Run", "", false, 0, {}, true }); },
		  [](const YAML::Node& node) {
			  EXPECT_EQ(Keys(node["RobotControllerComponent"]["Policies"][0]),
			            (std::vector<std::string>{ "Id", "Name", "DescriptorPath", "Active", "Priority", "ClampObservationForUnclaimedJoints" }));
		  } },
		{ "material table of no slots is left out",
		  [](Entity e) { e.AddComponent<StaticMeshComponent>().MaterialTable->SetMaterialCount(0); },
		  [](const YAML::Node& node) { EXPECT_FALSE(node["StaticMeshComponent"]["MaterialTable"].IsDefined()); } },
		{ "zero box half extents are left out",
		  [](Entity e) { e.AddComponent<MujocoBoxColliderComponent>(); },
		  [](const YAML::Node& node) { EXPECT_FALSE(node["MujocoBoxColliderComponent"]["HalfExtents"].IsDefined()); } },
		{ "small box half extents are written",
		  [](Entity e) { e.AddComponent<MujocoBoxColliderComponent>().HalfExtents = { 0.001f, 0.0f, 0.0f }; },
		  [](const YAML::Node& node) { EXPECT_EQ(node["MujocoBoxColliderComponent"]["HalfExtents"].as<glm::vec3>(), glm::vec3(0.001f, 0.0f, 0.0f)); } },
		{ "sky without dynamic sky has no sky parameters",
		  [](Entity e) { e.AddComponent<SkyLightComponent>().DynamicSky = false; },
		  [](const YAML::Node& node) { EXPECT_FALSE(node["SkyLightComponent"]["TurbidityAzimuthInclination"].IsDefined()); } },
		{ "script without id or stored fields writes an empty map",
		  [](Entity e) { e.AddComponent<ScriptComponent>(); },
		  [](const YAML::Node& node) { EXPECT_EQ(node["ScriptComponent"].size(), 0u); } },
		{ "connect constraint",
		  [](Entity e) { e.AddComponent<MujocoEqualityComponent>().Type = MujocoEqualityComponent::EqualityType::Connect; },
		  [](const YAML::Node& node) {
			  EXPECT_EQ(Keys(node["MujocoEqualityComponent"]), (std::vector<std::string>{ "Type", "Active", "Body2Entity", "Anchor", "SolRef", "SolImp" }));
			  EXPECT_EQ(SceneYaml::AsByteCharacter(node["MujocoEqualityComponent"]["Type"]), 0);
		  } },
		{ "joint constraint",
		  [](Entity e) { e.AddComponent<MujocoEqualityComponent>().Type = MujocoEqualityComponent::EqualityType::Joint; },
		  [](const YAML::Node& node) {
			  EXPECT_EQ(Keys(node["MujocoEqualityComponent"]), (std::vector<std::string>{ "Type", "Active", "Joint2Entity", "PolyCoef", "SolRef", "SolImp" }));
			  EXPECT_EQ(node["MujocoEqualityComponent"]["PolyCoef"].size(), 5u);
		  } },
		{ "tendon constraint",
		  [](Entity e) { e.AddComponent<MujocoEqualityComponent>().Type = MujocoEqualityComponent::EqualityType::Tendon; },
		  [](const YAML::Node& node) {
			  EXPECT_EQ(Keys(node["MujocoEqualityComponent"]),
			            (std::vector<std::string>{ "Type", "Active", "Tendon1Name", "Tendon2Name", "PolyCoef", "SolRef", "SolImp" }));
		  } },
		{ "unknown constraint type writes no type keys",
		  [](Entity e) { e.AddComponent<MujocoEqualityComponent>().Type = MujocoEqualityComponent::EqualityType(9); },
		  [](const YAML::Node& node) { EXPECT_EQ(Keys(node["MujocoEqualityComponent"]), (std::vector<std::string>{ "Type", "Active", "SolRef", "SolImp" })); } },
		{ "memory-only references are written as 0 wherever they occur",
		  [](Entity e) {
			  e.AddComponent<SpriteRendererComponent>().Texture = TestSupport::MemoryOnlyHandle;
			  e.AddComponent<MujocoEqualityComponent>().Body2Entity = TestSupport::MemoryOnlyHandle;
		  },
		  [](const YAML::Node& node) {
			  EXPECT_EQ(node["SpriteRendererComponent"]["Texture"].Scalar(), "0");
			  EXPECT_EQ(node["MujocoEqualityComponent"]["Body2Entity"].Scalar(), "0");
		  } },
	};

	uint64_t uuid = 1000;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Entity entity = Create(++uuid, "E");
		c.Build(entity);
		c.Check(EntityNode(entity));
	}
}

TEST_F(SceneSerializerTest, OneByteEnumerationsAreCharactersOtherEnumerationsIntegers)
{
	Entity entity = Create(1, "E");
	entity.AddComponent<MujocoJointComponent>().Type = MujocoJointComponent::JointType::Free;
	entity.AddComponent<AreaLightComponent>().Shape = AreaLightShape::Tube;
	entity.AddComponent<MujocoEqualityComponent>().RelPoseOrientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

	const std::string text = EmitEntity(entity);
	EXPECT_NE(text.find("Type: \"\\x00\""), std::string::npos) << text;
	EXPECT_NE(text.find("Shape: 3"), std::string::npos);
	EXPECT_NE(text.find("RelPoseOrientation: [1, 0, 0, 0]"), std::string::npos) << "w first";
}

TEST_F(SceneSerializerTest, StoredScriptFieldsThatAreNotYamlAreDroppedWithAnError)
{
	Entity entity = Create(1, "E");
	entity.AddComponent<ScriptComponent>().PendingFieldsYaml = "[unclosed";
	const YAML::Node node = EntityNode(entity);
	EXPECT_FALSE(node["ScriptComponent"]["Fields"].IsDefined());
}

} // namespace
} // namespace Vorna
