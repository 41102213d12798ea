#include "Vorna/Policy/PolicyRegistry.h"

#include "Policy/PolicyTestProject.h"
#include "Support/TestFiles.h"

#include <yaml-cpp/yaml.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

class PolicyRegistryTest : public TestSupport::PolicyTestProject
{
protected:
	std::filesystem::path RegistryFile() const { return m_ProjectDir / "PolicyRegistry.yaml"; }

	// The registry's entries in file order, read back with the YAML library.
	std::vector<std::pair<std::string, std::string>> Entries() const
	{
		std::vector<std::pair<std::string, std::string>> entries;
		for (const auto& entry : YAML::LoadFile(RegistryFile().string())["PolicyRegistry"])
			entries.emplace_back(entry.first.as<std::string>(), entry.second.as<std::string>());
		return entries;
	}

	std::string m_Error;
};

} // namespace

TEST_F(PolicyRegistryTest, AFirstEntryCreatesTheFileBesideTheProject)
{
	ASSERT_TRUE(UpsertPolicyRegistry("walk", std::filesystem::path("Policies") / "policy_descriptor.walk.json", m_Error)) << m_Error;
	const YAML::Node root = YAML::LoadFile(RegistryFile().string());
	EXPECT_EQ(root.size(), 1u);
	EXPECT_THAT(Entries(), ElementsAre(Pair("walk", "Policies/policy_descriptor.walk.json")));
}

TEST_F(PolicyRegistryTest, AnUpdateKeepsItsPlaceAndEverythingElse)
{
	WriteFile(RegistryFile(), "Owner: lab\nPolicyRegistry:\n  walk: Policies/old.json\n  run: Policies/run.json\nNotes: [1, 2]\n");
	// A stale temporary file from an interrupted run must not get in the way.
	WriteFile(m_ProjectDir / "PolicyRegistry.yaml.tmp", "garbage: [");

	ASSERT_TRUE(UpsertPolicyRegistry("walk", "Policies/new.json", m_Error)) << m_Error;
	ASSERT_TRUE(UpsertPolicyRegistry("jump", "Policies/jump.json", m_Error)) << m_Error;

	EXPECT_THAT(Entries(), ElementsAre(Pair("walk", "Policies/new.json"), Pair("run", "Policies/run.json"), Pair("jump", "Policies/jump.json")));
	const YAML::Node root = YAML::LoadFile(RegistryFile().string());
	EXPECT_EQ(root["Owner"].as<std::string>(), "lab");
	EXPECT_EQ(root["Notes"].size(), 2u);
}

TEST_F(PolicyRegistryTest, IdsThatNeedQuotingReadBackUnchanged)
{
	for (const char* id : { " padded ", "key: value", "#hash", "- dash" })
		ASSERT_TRUE(UpsertPolicyRegistry(id, "Policies/x.json", m_Error)) << m_Error;
	EXPECT_THAT(Entries(), ElementsAre(Pair(" padded ", "Policies/x.json"), Pair("key: value", "Policies/x.json"),
							   Pair("#hash", "Policies/x.json"), Pair("- dash", "Policies/x.json")));
}

TEST_F(PolicyRegistryTest, AnEmptyOrNullRegistryTakesTheEntry)
{
	for (const char* text : { "", "PolicyRegistry:\n", "~\n" })
	{
		SCOPED_TRACE(text);
		WriteFile(RegistryFile(), text);
		ASSERT_TRUE(UpsertPolicyRegistry("walk", "Policies/walk.json", m_Error)) << m_Error;
		EXPECT_THAT(Entries(), ElementsAre(Pair("walk", "Policies/walk.json")));
	}
}

TEST_F(PolicyRegistryTest, AFileItCannotMergeIntoIsLeftAsItWas)
{
	const struct
	{
		const char* Text;
		const char* Error;
	} cases[] = {
		{ "PolicyRegistry: [a, b]\n", "is not a mapping" },
		{ "PolicyRegistry: Policies/walk.json\n", "is not a mapping" },
		{ "- one\n- two\n", "does not hold a mapping" },
		{ "PolicyRegistry: {walk: [\n", "Failed to read PolicyRegistry.yaml: " },
	};
	for (const auto& [text, error] : cases)
	{
		SCOPED_TRACE(text);
		WriteFile(RegistryFile(), text);
		m_Error.clear();
		EXPECT_FALSE(UpsertPolicyRegistry("walk", "Policies/walk.json", m_Error));
		EXPECT_THAT(m_Error, HasSubstr(error));
		EXPECT_EQ(TestSupport::ReadTextFile(RegistryFile()), text);
	}
}

TEST_F(PolicyRegistryTest, NeedsAnActiveProjectAndAnId)
{
	EXPECT_FALSE(UpsertPolicyRegistry("", "Policies/walk.json", m_Error));
	EXPECT_FALSE(std::filesystem::exists(RegistryFile()));
	Project::SetActiveState(nullptr, nullptr);
	EXPECT_FALSE(UpsertPolicyRegistry("walk", "Policies/walk.json", m_Error));
	EXPECT_FALSE(m_Error.empty());
}

} // namespace Vorna
