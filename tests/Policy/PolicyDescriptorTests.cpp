#include "Vorna/Policy/PolicyDescriptor.h"

#include "Vorna/OnnxBridge/Session.h"

#include "Policy/PolicyTestProject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace Vorna::Policy {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAre;
using ::testing::Pair;

class PolicyDescriptorTest : public TestSupport::PolicyTestProject
{
protected:
	std::filesystem::path WriteDescriptor(const std::string& relativePath, std::string_view json)
	{
		return WriteFile(m_Assets / relativePath, json);
	}

	// Loads a descriptor written under Assets/Policies/d.json.
	bool LoadText(std::string_view json)
	{
		WriteDescriptor("Policies/d.json", json);
		m_Descriptor = PolicyDescriptor();
		return LoadPolicyDescriptor("Policies/d.json", m_Descriptor);
	}

	PolicyDescriptor m_Descriptor;
};

// The walking policy of three joints: the constant network (7.5 for every action), its model
// configuration and its descriptor in Assets/Policies.
constexpr const char* WalkDescriptor = R"({
  "schema": "pindo_policy_descriptor",
  "id": "walk",
  "models": { "primary": { "path": "walk.onnx" } },
  "model_config": "model_config.json",
  "observation": { "primary": ["base_lin_vel_base", "base_ang_vel_base", "projected_gravity", "joint_pos_rel",
                               "joint_vel", "last_action", { "type": "command", "names": ["SetVx", "SetVy", "SetYawRate"] }] },
  "joints": { "actuated": ["hip", "knee", "ankle"], "default_pos": { "hip": 0.1, "knee": -0.2 } },
  "aliases": { "vx": "SetVx" }
})";

} // namespace

TEST_F(PolicyDescriptorTest, APolicyNameResolvesThroughTheRegistryAndItsNetworkRuns)
{
	std::filesystem::create_directories(m_Assets / "Policies");
	std::filesystem::copy_file(TestSupport::PolicyModel("constant.onnx"), m_Assets / "Policies" / "walk.onnx");
	WriteDescriptor("Policies/policy_descriptor.walk.json", WalkDescriptor);
	WriteFile(m_ProjectDir / "PolicyRegistry.yaml", "PolicyRegistry:\n  walk: Policies/policy_descriptor.walk.json\n");

	PolicyDescriptor descriptor;
	ASSERT_TRUE(LoadPolicyDescriptor("walk", descriptor)) << CoreLog();
	EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptor: resolved policy name 'walk' -> 'Policies/policy_descriptor.walk.json'"));
	EXPECT_EQ(descriptor.Id, "walk");
	EXPECT_EQ(descriptor.BaseDir, m_Assets / "Policies");
	EXPECT_EQ(descriptor.ModelPath, m_Assets / "Policies" / "walk.onnx");
	EXPECT_EQ(descriptor.ModelConfigPath, m_Assets / "Policies" / "model_config.json");
	EXPECT_THAT(descriptor.ActuatedJoints, ElementsAre("hip", "knee", "ankle"));
	EXPECT_THAT(descriptor.DefaultPos, UnorderedElementsAre(Pair("hip", 0.1f), Pair("knee", -0.2f)));
	ASSERT_EQ(descriptor.Observation.size(), 7u);
	EXPECT_THAT(descriptor.Observation.back().Names, ElementsAre("SetVx", "SetVy", "SetYawRate"));
	EXPECT_THAT(descriptor.Aliases, ElementsAre(Pair("vx", "SetVx")));

	OnnxBridge::Session session;
	ASSERT_TRUE(session.Load(descriptor.ModelPath, { .IntraOpThreads = 1 }));
	const size_t jointCount = descriptor.ActuatedJoints.size();
	const std::vector<float> observation(3 * jointCount + 12, 0.3f);
	const int64_t shape[2] = { 1, int64_t(observation.size()) };
	std::vector<float> actions;
	ASSERT_TRUE(session.Run("obs", observation.data(), shape, 2, "actions", actions));
	EXPECT_THAT(actions, ElementsAre(7.5f, 7.5f, 7.5f));
}

TEST_F(PolicyDescriptorTest, PolicyIdsResolveToDescriptorsInsideTheProject)
{
	WriteDescriptor("Policies/policy_descriptor.walk.json", WalkDescriptor);
	WriteDescriptor("Policies/walk.JSON", R"({"joints": {"actuated": ["direct"]}})");
	WriteFile(m_Root / "outside.json", WalkDescriptor);
	WriteFile(m_ProjectDir / "PolicyRegistry.yaml",
		"PolicyRegistry:\n"
		"  walk: Policies/policy_descriptor.walk.json\n"
		"  Policies/walk.JSON: Policies/policy_descriptor.walk.json\n"
		"  text: Policies/walk.txt\n"
		"  list: [a.json]\n"
		"  escape: ../../outside.json\n");

	const struct
	{
		const char* Id;
		bool Loads;
		const char* Log;
	} cases[] = {
		{ "walk", true, "resolved policy name 'walk'" },
		// A ".json" id (any case) is a path itself: the registry is not asked.
		{ "Policies/walk.JSON", true, "" },
		{ "run", false, "expects an asset-relative descriptor .json path, got 'run'" },
		{ "text", false, "expects an asset-relative descriptor .json path, got 'text'" },
		{ "list", false, "got 'list'" },
		{ "Policies/missing.json", false, "descriptor not found at" },
		{ "escape", false, "lies outside the project folder" },
		{ "../../outside.json", false, "lies outside the project folder" },
		{ "", false, "PolicyDescriptor: empty policy id provided." },
	};
	for (const auto& [id, loads, log] : cases)
	{
		SCOPED_TRACE(id);
		const size_t logStart = CoreLog().size();
		PolicyDescriptor descriptor;
		EXPECT_EQ(LoadPolicyDescriptor(id, descriptor), loads);
		const std::string logged = CoreLog().substr(logStart);
		EXPECT_THAT(logged, HasSubstr(log));
		if (loads)
		{
			EXPECT_EQ(descriptor.Id, id);
		}
	}
	PolicyDescriptor direct;
	ASSERT_TRUE(LoadPolicyDescriptor("Policies/walk.JSON", direct));
	EXPECT_THAT(direct.ActuatedJoints, ElementsAre("direct"));
}

TEST_F(PolicyDescriptorTest, ARegistryThatIsNotYamlIsReportedAndTheIdStandsAlone)
{
	WriteFile(m_ProjectDir / "PolicyRegistry.yaml", "PolicyRegistry: {walk: [\n");
	PolicyDescriptor descriptor;
	EXPECT_FALSE(LoadPolicyDescriptor("walk", descriptor));
	EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptor: failed to parse PolicyRegistry.yaml at"));
	EXPECT_THAT(CoreLog(), HasSubstr("got 'walk'"));
}

TEST_F(PolicyDescriptorTest, FilesTheDescriptorNamesMustStayInTheProject)
{
	const struct
	{
		const char* Json;
		const char* Refused;
	} cases[] = {
		{ R"({"models": {"primary": {"path": "../../../net.onnx"}}})", "the network" },
		{ R"({"models": {"primary": {"path": "/etc/passwd"}}})", "the network '/etc/passwd'" },
		{ R"({"model_config": "../../../model_config.json"})", "the model configuration" },
	};
	for (const auto& [json, refused] : cases)
	{
		SCOPED_TRACE(json);
		EXPECT_FALSE(LoadText(json));
		EXPECT_THAT(CoreLog(), HasSubstr(std::string("PolicyDescriptor: ") + refused));
	}
	// Inside the project, beside the Assets folder, is fine.
	EXPECT_TRUE(LoadText(R"({"models": {"primary": {"path": "../../Networks/net.onnx"}}})"));
	EXPECT_EQ(m_Descriptor.ModelPath.lexically_normal(), m_ProjectDir / "Networks" / "net.onnx");
}

TEST_F(PolicyDescriptorTest, DescriptorVariantsFillTheRecord)
{
	using Check = std::function<void(const PolicyDescriptor&)>;
	const struct
	{
		const char* Name;
		const char* Json;
		Check Expect;
	} cases[] = {
		{ "counts round half away from zero", R"({"behavior": {"decimation": 2.5, "settle_control_ticks": 7.4}})",
			[](const PolicyDescriptor& d) {
				EXPECT_EQ(d.Decimation, 3);
				EXPECT_EQ(d.SettleControlTicks, 7);
			} },
		{ "a negative decimation leaves the choice open", R"({"behavior": {"decimation": -1}})",
			[](const PolicyDescriptor& d) { EXPECT_EQ(d.Decimation, 0); } },
		{ "an empty behavior changes nothing", R"({"behavior": {}})",
			[](const PolicyDescriptor& d) {
				EXPECT_FALSE(d.FreezeArms);
				EXPECT_EQ(d.SettleControlTicks, 20);
			} },
		{ "a gain that is not a number takes this file's default",
			R"({"pd": {"kp": {"hip": "stiff", "knee": 12}, "kp_default": 50, "kd": {"hip": null}}})",
			[](const PolicyDescriptor& d) {
				EXPECT_THAT(d.Kp, UnorderedElementsAre(Pair("hip", 50.0f), Pair("knee", 12.0f)));
				EXPECT_THAT(d.Kd, UnorderedElementsAre(Pair("hip", 1.0f)));
				EXPECT_EQ(d.EffortDefault, 0.0f);
				EXPECT_EQ(d.ArmatureDefault, -1.0f);
			} },
		{ "the observation keeps known terms only",
			R"({"observation": {"primary": ["joint_vel", "wobble", {"type": "const", "value": 2}, {"type": "joint_vel"}, 5, "", null]}})",
			[](const PolicyDescriptor& d) {
				ASSERT_EQ(d.Observation.size(), 2u);
				EXPECT_EQ(d.Observation[0].Type, ObsFieldType::JointVel);
				EXPECT_EQ(d.Observation[1].Type, ObsFieldType::Const);
				EXPECT_EQ(d.Observation[1].Value, 2.0f);
			} },
		{ "command names skip what is not a name",
			R"({"observation": {"primary": [{"type": "command", "names": ["SetVx", "", 3, "SetYawRate"]}, {"type": "base_pos_z"}]}})",
			[](const PolicyDescriptor& d) {
				ASSERT_EQ(d.Observation.size(), 2u);
				EXPECT_THAT(d.Observation[0].Names, ElementsAre("SetVx", "SetYawRate"));
				EXPECT_EQ(d.Observation[1].Type, ObsFieldType::BasePosZ);
			} },
		{ "an observation that is not a list is empty", R"({"observation": {"primary": "joint_vel"}})",
			[](const PolicyDescriptor& d) { EXPECT_TRUE(d.Observation.empty()); } },
		{ "joints only: no network yet", R"({"joints": {"actuated": ["a", 4, "b"], "action_scales": {"a": "x"}}})",
			[](const PolicyDescriptor& d) {
				EXPECT_THAT(d.ActuatedJoints, ElementsAre("a", "", "b"));
				EXPECT_THAT(d.ActionScales, ElementsAre(Pair("a", 1.0f)));
				EXPECT_TRUE(d.ModelPath.empty());
				EXPECT_TRUE(d.ModelConfigPath.empty());
			} },
		{ "freeze lists add up, joints first",
			R"({"behavior": {"freeze_joints": ["wrist"]}, "joints": {"freeze_joints": ["elbow"]}})",
			[](const PolicyDescriptor& d) {
				EXPECT_THAT(d.FreezeJoints, ElementsAre("elbow", "wrist"));
				EXPECT_FALSE(d.FreezeArms);
			} },
		{ "an explicit false wins over the switch written elsewhere",
			R"({"freeze_arms": true, "behavior": {"freeze_arms": false}, "freeze_joints": ["arm"]})",
			[](const PolicyDescriptor& d) { EXPECT_FALSE(d.FreezeArms); } },
		{ "a switch outside behavior is found", R"({"freeze_arms" : true})",
			[](const PolicyDescriptor& d) { EXPECT_TRUE(d.FreezeArms); } },
		{ "the switch must be true", R"({"freeze_arms": false, "note": "true"})",
			[](const PolicyDescriptor& d) { EXPECT_FALSE(d.FreezeArms); } },
		{ "the key's name as a value is no switch", R"({"note": "freeze_arms", "ok": true})",
			[](const PolicyDescriptor& d) { EXPECT_FALSE(d.FreezeArms); } },
		{ "a freeze list the loader does not read", R"({"freeze_joints": ["left_arm"]})",
			[](const PolicyDescriptor& d) { EXPECT_TRUE(d.FreezeArms); } },
		{ "an empty freeze list asks for nothing", R"({"joints": {"freeze_joints": [ ]}, "freeze_joints": []})",
			[](const PolicyDescriptor& d) { EXPECT_FALSE(d.FreezeArms); } },
	};
	for (const auto& [name, json, expect] : cases)
	{
		SCOPED_TRACE(name);
		ASSERT_TRUE(LoadText(json)) << CoreLog();
		expect(m_Descriptor);
	}
}

TEST_F(PolicyDescriptorTest, TextThatIsNotADescriptorFailsWithItsReason)
{
	for (const char* text : { "{\"joints\": {\"actuated\": [\"a\",]}", "", "[1, 2]", "\"walk\"" })
	{
		SCOPED_TRACE(text);
		EXPECT_FALSE(LoadText(text));
		EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptor: failed to parse '" + (m_Assets / "Policies" / "d.json").string() + "': "));
	}
}

TEST_F(PolicyDescriptorTest, TheModelConfigurationFillsGapsAndOverridesValues)
{
	const std::filesystem::path config = WriteFile(m_Assets / "Policies" / "model_config.json",
		R"({"joint_names": ["x", "", 7, "y"], "default_joint_pos": {"hip": 0.5, "y": "bad"}, "action_scales": {"hip": 0.25}})");

	PolicyDescriptor listed;
	listed.ActuatedJoints = { "hip" };
	listed.DefaultPos["hip"] = 0.1f;
	ASSERT_TRUE(LoadModelConfig(config, listed));
	EXPECT_THAT(listed.ActuatedJoints, ElementsAre("hip")); // the descriptor's list wins
	EXPECT_THAT(listed.DefaultPos, UnorderedElementsAre(Pair("hip", 0.5f), Pair("y", 0.0f)));
	EXPECT_THAT(listed.ActionScales, ElementsAre(Pair("hip", 0.25f)));

	PolicyDescriptor unlisted;
	ASSERT_TRUE(LoadModelConfig(config, unlisted));
	EXPECT_THAT(unlisted.ActuatedJoints, ElementsAre("x", "y"));

	const std::filesystem::path nameless = WriteFile(m_Assets / "Policies" / "nameless.json", R"({"action_scales": {}})");
	PolicyDescriptor empty;
	EXPECT_FALSE(LoadModelConfig(nameless, empty));
	EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptor: joint_names empty in '" + nameless.string() + "'"));
	EXPECT_FALSE(LoadModelConfig(m_Assets / "missing.json", empty));
	EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptor: model_config.json not found at"));
	const std::filesystem::path broken = WriteFile(m_Assets / "Policies" / "broken.json", "{\"joint_names\": [");
	EXPECT_FALSE(LoadModelConfig(broken, listed));
	EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptor: failed to parse '" + broken.string() + "'"));
}

} // namespace Vorna::Policy
