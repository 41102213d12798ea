#include "Vorna/Policy/CommandStore.h"

#include <gtest/gtest.h>

namespace Vorna::Policy {

TEST(CommandStoreTest, AnAliasReachesItsTargetOneLevelDeep)
{
	CommandStore store;
	store.SetAliases({ { "vx", "SetVx" }, { "a", "b" }, { "b", "c" } });

	store.SetFloat("vx", 0.5f);
	EXPECT_EQ(store.GetFloat("SetVx", 0.0f), 0.5f);
	EXPECT_EQ(store.GetFloat("vx", 0.0f), 0.5f);

	// a stands for b, and b's own alias is not followed: the value lies under b.
	store.SetFloat("a", 2.0f);
	EXPECT_EQ(store.GetFloat("a", -1.0f), 2.0f);
	store.SetAliases({});
	EXPECT_EQ(store.GetFloat("b", -1.0f), 2.0f);
	EXPECT_EQ(store.GetFloat("c", -1.0f), -1.0f);
}

TEST(CommandStoreTest, EachTypeKeepsItsOwnValues)
{
	CommandStore store;
	store.SetBool("Jump", true);
	store.SetFloat("Jump", 1.5f);
	store.SetInt("Gait", -3);
	store.SetUInt("Gait", 4u);
	store.SetVec3("Target", { 1.0f, 2.0f, 3.0f });
	store.SetString("Mode", "run");

	EXPECT_TRUE(store.GetBool("Jump", false));
	EXPECT_EQ(store.GetFloat("Jump", 7.0f), 1.5f);
	EXPECT_EQ(store.GetInt("Gait", 0), -3);
	EXPECT_EQ(store.GetUInt("Gait", 0u), 4u);
	EXPECT_EQ(store.GetFloat("Gait", 7.0f), 7.0f);
	EXPECT_EQ(store.GetVec3("Target"), glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(store.GetVec2("Target"), glm::vec2(0.0f));
	EXPECT_EQ(store.GetVec4("Never"), glm::vec4(0.0f));
	EXPECT_EQ(store.GetString("Mode"), "run");
	EXPECT_EQ(store.GetString("Never"), "");
}

TEST(CommandStoreTest, AMissingNameIsAskedOfTheParentWithItsOwnAliases)
{
	CommandStore parent;
	parent.SetAliases({ { "speed", "SetVx" } });
	parent.SetFloat("SetVx", 3.0f);
	parent.SetFloat("Shared", 1.0f);

	CommandStore child;
	child.SetParent(&parent);
	child.SetFloat("Shared", 2.0f);

	EXPECT_EQ(child.GetFloat("Shared", 0.0f), 2.0f); // the child's value wins
	EXPECT_EQ(child.GetFloat("SetVx", 0.0f), 3.0f);
	EXPECT_EQ(child.GetFloat("speed", 0.0f), 3.0f);  // resolved by the parent, not the child
	EXPECT_EQ(child.GetFloat("Nowhere", 9.0f), 9.0f);
}

} // namespace Vorna::Policy
