#include "Vorna/Policy/PolicyDescriptorGenerator.h"

#include "Vorna/Policy/PolicyDescriptor.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include "Policy/PolicyTestProject.h"
#include "Support/TestFiles.h"

#include <fmt/format.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {
namespace {

namespace fs = std::filesystem;
using Policy::ObsFieldType;
using Policy::PolicyDescriptor;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Pair;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using TestSupport::PolicyModel;

// A robot file whose actuators are the given MJCF lines, on hinges j0 .. j{jointCount - 1}, with
// more top-level elements (tendons) when given.
std::string RobotXml(int jointCount, const std::string& actuators, const std::string& more = "")
{
	std::string bodies;
	for (int i = 0; i < jointCount; ++i)
		bodies += fmt::format("<body pos=\"0 {} 0\"><joint name=\"j{}\"/><geom size=\"0.05\"/></body>\n", 0.1 * i, i);
	return fmt::format("<mujoco><worldbody><body><freejoint/><geom size=\"0.1\"/>\n{}</body></worldbody>\n{}<actuator>\n{}</actuator></mujoco>",
		bodies, more, actuators);
}

// Twelve position servos, as a quadruped's legs have.
std::string TwelveServos()
{
	std::string actuators;
	for (int i = 0; i < 12; ++i)
		actuators += fmt::format("<position name=\"a{}\" joint=\"j{}\" kp=\"20\" kv=\"0.5\"/>\n", i, i);
	return actuators;
}

// A policy delivered outside the project (network, configuration, robot) and generated into
// Assets/Policies.
class PolicyDescriptorGeneratorTest : public TestSupport::PolicyTestProject
{
protected:
	void SetUp() override
	{
		PolicyTestProject::SetUp();
		m_Delivery = m_Root / "Delivery";
		m_Robot = WriteFile(m_Delivery / "robot.xml", RobotXml(12, TwelveServos()));
		m_Config = WriteFile(m_Delivery / "model_config.json", "{}");
		m_Network = m_Delivery / "policy.onnx";
		fs::copy_file(PolicyModel("batched.onnx"), m_Network);
	}

	PolicyGeneratorResult Generate(const std::string& id)
	{
		const PolicyGeneratorInput input{ id, m_Network, m_Config, m_Robot, m_Assets / "Policies" };
		return PolicyDescriptorGenerator::Generate(input, fs::weakly_canonical(m_Assets));
	}

	// The generated descriptor as the policy runtime reads it.
	PolicyDescriptor LoadGenerated(const PolicyGeneratorResult& result)
	{
		PolicyDescriptor descriptor;
		EXPECT_TRUE(Policy::LoadPolicyDescriptor(result.RelativeDescriptorPath.generic_string(), descriptor)) << CoreLog();
		return descriptor;
	}

	fs::path m_Delivery;
	fs::path m_Robot;
	fs::path m_Config;
	fs::path m_Network;
};

} // namespace

TEST_F(PolicyDescriptorGeneratorTest, AWalkingPolicyGetsItsDescriptorWithTheObservationLayout)
{
	const PolicyGeneratorResult result = Generate("Go2 Walk!");
	ASSERT_TRUE(result.Success) << result.Error;
	EXPECT_EQ(result.DescriptorPath, fs::weakly_canonical(m_Assets / "Policies" / "policy_descriptor.go2_walk.json"));
	EXPECT_EQ(result.RelativeDescriptorPath, fs::path("Policies") / "policy_descriptor.go2_walk.json");
	EXPECT_THAT(TestSupport::ReadTextFile(result.DescriptorPath),
		StartsWith("{\n  \"schema\": \"pindo_policy_descriptor\",\n  \"id\": \"Go2 Walk!\",\n  \"models\": {\n    \"primary\": {\n      \"path\": \"policy.onnx\"\n"));
	// The network and configuration came from outside the Assets folder: they were imported.
	EXPECT_TRUE(fs::exists(m_Assets / "Policies" / "policy.onnx"));
	EXPECT_TRUE(fs::exists(m_Assets / "Policies" / "model_config.json"));
	EXPECT_THAT(CoreLog(), Not(HasSubstr("ONNX output dim")));

	const PolicyDescriptor descriptor = LoadGenerated(result);
	EXPECT_EQ(descriptor.ModelPath, m_Assets / "Policies" / "policy.onnx");
	EXPECT_EQ(descriptor.ModelConfigPath, m_Assets / "Policies" / "model_config.json");
	ASSERT_EQ(descriptor.ActuatedJoints.size(), 12u);
	EXPECT_EQ(descriptor.ActuatedJoints.front(), "j0");
	EXPECT_EQ(descriptor.ActuatedJoints.back(), "j11");
	EXPECT_EQ(descriptor.Kp.at("j7"), 20.0f);
	EXPECT_EQ(descriptor.Kd.at("j7"), 0.5f);
	ASSERT_EQ(descriptor.Observation.size(), 7u);
	EXPECT_EQ(descriptor.Observation[0].Type, ObsFieldType::BaseLinVelBase);
	EXPECT_EQ(descriptor.Observation[5].Type, ObsFieldType::LastAction);
	EXPECT_EQ(descriptor.Observation[6].Type, ObsFieldType::Command);
	EXPECT_THAT(descriptor.Observation[6].Names, ElementsAre("SetVx", "SetVy", "SetYawRate"));
}

TEST_F(PolicyDescriptorGeneratorTest, ANetworkOfAnotherWidthGetsNoObservationLayout)
{
	fs::copy_file(PolicyModel("wrong_width.onnx"), m_Network, fs::copy_options::overwrite_existing);
	const PolicyGeneratorResult result = Generate("walk");
	ASSERT_TRUE(result.Success) << result.Error;
	EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptorGenerator: ONNX input dim (45) != expected (48). Observation spec omitted."));
	EXPECT_THAT(TestSupport::ReadTextFile(result.DescriptorPath), Not(HasSubstr("observation")));
	EXPECT_THAT(LoadGenerated(result).Observation, IsEmpty());

	// Four joints against twelve outputs: said, and the descriptor is still written.
	m_Robot = WriteFile(m_Delivery / "robot.xml", RobotXml(4, "<motor name=\"m0\" joint=\"j0\"/><motor name=\"m1\" joint=\"j1\"/>"
															   "<motor name=\"m2\" joint=\"j2\"/><motor name=\"m3\" joint=\"j3\"/>"));
	EXPECT_TRUE(Generate("walk").Success);
	EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptorGenerator: ONNX output dim (12) != joint count (4)"));
	EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptorGenerator: ONNX input dim (45) != expected (24). Observation spec omitted."));
}

TEST_F(PolicyDescriptorGeneratorTest, GainsComeFromServosAndTheConfiguration)
{
	const struct
	{
		const char* Name;
		const char* Actuator;
		const char* Config;
		std::vector<std::pair<std::string, float>> Kp, Kd, Effort;
	} cases[] = {
		{ "a position servo", R"(<position name="a" joint="j0" kp="20" kv="0.5"/>)", "{}", { { "j0", 20.0f } }, { { "j0", 0.5f } }, {} },
		{ "a motor has no stiffness", R"(<motor name="a" joint="j0" gear="1"/>)", "{}", {}, {}, {} },
		{ "a force-limited motor", R"(<motor name="a" joint="j0" forcelimited="true" forcerange="-10 20"/>)", "{}", {}, {}, { { "j0", 20.0f } } },
		{ "a general servo", R"(<general name="a" joint="j0" gainprm="15" biasprm="0 -15 -2"/>)", "{}", { { "j0", 15.0f } }, { { "j0", 2.0f } }, {} },
		{ "the configuration wins", R"(<position name="a" joint="j0" kp="20"/>)", R"({"kp": {"j0": 33, "ghost": 9}, "effort": {"j0": 4}})",
			{ { "j0", 33.0f } }, {}, { { "j0", 4.0f } } },
	};
	for (const auto& [name, actuator, config, kp, kd, effort] : cases)
	{
		SCOPED_TRACE(name);
		m_Robot = WriteFile(m_Delivery / "robot.xml", RobotXml(1, actuator));
		m_Config = WriteFile(m_Delivery / "model_config.json", config);
		const PolicyGeneratorResult result = Generate("gains");
		ASSERT_TRUE(result.Success) << result.Error;
		const PolicyDescriptor descriptor = LoadGenerated(result);
		EXPECT_THAT(descriptor.Kp, ::testing::UnorderedElementsAreArray(kp));
		EXPECT_THAT(descriptor.Kd, ::testing::UnorderedElementsAreArray(kd));
		EXPECT_THAT(descriptor.Effort, ::testing::UnorderedElementsAreArray(effort));
		EXPECT_EQ(descriptor.KpDefault, 30.0f); // never written: the runtime's default applies
	}
	EXPECT_THAT(CoreLog(), HasSubstr("PolicyDescriptorGenerator: actuator 'a' is not a position actuator; joint 'j0' keeps kp_default"));
}

TEST_F(PolicyDescriptorGeneratorTest, JointsComeFromNamedActuatorsOrTheConfiguration)
{
	// An unnamed actuator is left out although its joint has a name; an actuator that drives no
	// joint (a tendon here) stands for its own name.
	m_Robot = WriteFile(m_Delivery / "robot.xml",
		RobotXml(3, R"(<position joint="j0" kp="5"/><position name="a1" joint="j1" kp="6"/><position name="pull" tendon="t" kp="7"/>)",
			R"(<tendon><fixed name="t"><joint joint="j2" coef="1"/></fixed></tendon>)"));

	PolicyGeneratorResult result = Generate("joints");
	ASSERT_TRUE(result.Success) << result.Error;
	EXPECT_THAT(LoadGenerated(result).ActuatedJoints, ElementsAre("j1", "pull"));

	// The configuration's joint list replaces the robot's; gains reach only the joints it names,
	// and entries for joints outside it are not written.
	m_Config = WriteFile(m_Delivery / "model_config.json",
		R"({"joint_names": ["pull", "", "j1", "extra"], "default_joint_pos": {"j1": 0.5, "ghost": 1}, "action_scales": {"pull": 0.25}, "armature": {"j1": 0.01}})");
	result = Generate("joints");
	ASSERT_TRUE(result.Success) << result.Error;
	const PolicyDescriptor descriptor = LoadGenerated(result);
	EXPECT_THAT(descriptor.ActuatedJoints, ElementsAre("pull", "j1", "extra"));
	EXPECT_THAT(descriptor.DefaultPos, ElementsAre(Pair("j1", 0.5f)));
	EXPECT_THAT(descriptor.ActionScales, ElementsAre(Pair("pull", 0.25f)));
	EXPECT_THAT(descriptor.Kp, UnorderedElementsAre(Pair("j1", 6.0f), Pair("pull", 7.0f)));
	EXPECT_THAT(descriptor.Armature, ElementsAre(Pair("j1", 0.01f)));
}

TEST_F(PolicyDescriptorGeneratorTest, ThePolicyIdGivesTheFileKey)
{
	const struct
	{
		const char* Id;
		const char* File;
	} cases[] = {
		{ "Go2 Walk!", "policy_descriptor.go2_walk.json" },
		{ "___", "policy_descriptor.policy.json" },
		{ "", "policy_descriptor.policy.json" },
		{ "-Run-", "policy_descriptor.-run-.json" },
		{ "a__b c", "policy_descriptor.a__b_c.json" },
		{ "Quote\"and\nline", "policy_descriptor.quote_and_line.json" },
	};
	for (const auto& [id, file] : cases)
	{
		SCOPED_TRACE(id);
		const PolicyGeneratorResult result = Generate(id);
		ASSERT_TRUE(result.Success) << result.Error;
		EXPECT_EQ(result.DescriptorPath.filename(), file);
		// The id itself is kept, escaped, and reads back as it was.
		SimdjsonBridge::DomParser parser;
		EXPECT_EQ(parser.ParseFile(result.DescriptorPath.string())["id"].GetString(), id);
	}
}

TEST_F(PolicyDescriptorGeneratorTest, ANetworkIsImportedWithItsWeightsUnlessItIsAnAsset)
{
	WriteFile(m_Delivery / "policy.onnx.data", "weights");
	ASSERT_TRUE(Generate("outside").Success);
	EXPECT_EQ(TestSupport::ReadTextFile(m_Assets / "Policies" / "policy.onnx.data"), "weights");

	const fs::path asset = m_Assets / "Models" / "net.onnx";
	fs::create_directories(asset.parent_path());
	fs::copy_file(PolicyModel("batched.onnx"), asset);
	m_Network = asset;
	const PolicyGeneratorResult result = Generate("inside");
	ASSERT_TRUE(result.Success) << result.Error;
	EXPECT_FALSE(fs::exists(m_Assets / "Policies" / "net.onnx"));
	EXPECT_THAT(TestSupport::ReadTextFile(result.DescriptorPath), HasSubstr("\"path\": \"../Models/net.onnx\""));
	EXPECT_EQ(LoadGenerated(result).ModelPath.lexically_normal(), asset);
}

TEST_F(PolicyDescriptorGeneratorTest, FailuresSayWhyAndWriteNoDescriptor)
{
	const fs::path noActuators = WriteFile(m_Delivery / "bare.xml", RobotXml(2, ""));
	const fs::path notXml = WriteFile(m_Delivery / "broken.xml", "<mujoco><worldbody>");
	const fs::path notJson = WriteFile(m_Delivery / "broken.json", "{\"kp\": ");
	const struct
	{
		const char* Name;
		fs::path Destination, Robot, Config;
		const char* Error;
	} cases[] = {
		{ "no destination", "", m_Robot, m_Config, "Could not resolve destination path." },
		{ "no robot", m_Assets / "Policies", "", m_Config, "Failed to resolve Robot.xml path." },
		{ "a robot without actuators", m_Assets / "Policies", noActuators, m_Config, "No actuators found in the robot XML." },
		{ "a robot file that does not parse", m_Assets / "Policies", notXml, m_Config, "No actuators found in the robot XML." },
		{ "a configuration that is not JSON", m_Assets / "Policies", m_Robot, notJson, "Failed to parse model_config.json." },
		{ "a destination outside the Assets folder", m_Root / "Elsewhere", m_Robot, m_Config, "Generated descriptor but failed to compute asset-relative path." },
	};
	for (const auto& [name, destination, robot, config, error] : cases)
	{
		SCOPED_TRACE(name);
		const PolicyGeneratorInput input{ "walk", m_Network, config, robot, destination };
		const PolicyGeneratorResult result = PolicyDescriptorGenerator::Generate(input, fs::weakly_canonical(m_Assets));
		EXPECT_FALSE(result.Success);
		EXPECT_EQ(result.Error, error);
		EXPECT_FALSE(fs::exists(m_Assets / "Policies" / "policy_descriptor.walk.json"));
	}
}

} // namespace Vorna
