#include "Vorna/Scene/ComponentStableHash.h"
#include "Vorna/Scene/Components.h"

#include <gtest/gtest.h>

namespace Vorna {

// Reference values fixed by the scene file format: every build and platform must give them.
TEST(ComponentStableHashTest, NamesHashToTheFileFormatsValues)
{
	struct Case
	{
		const char* Name;
		uint64_t Expected;
	};
	const Case cases[] = {
		{ "", 0x9AE16A3B2F90404Full },
		{ "abc", 0x3A912F483A4ECE31ull },                // 1 to 3 bytes
		{ "Root", 0xB99D233FD43A6A7Aull },               // 4 to 8 bytes; the fourth byte has bit 6 set, so the 32-bit shift counts
		{ "TagComponent", 0x941878DC33FBDEBCull },       // 9 to 16 bytes
		{ "TransformComponent", 0xAB681BF9F86C9C7Dull }, // 17 to 32 bytes
	};
	for (const Case& c : cases)
		EXPECT_EQ(GetComponentStableHash(c.Name), c.Expected) << '"' << c.Name << '"';

	EXPECT_EQ(GetComponentStableHash("TagComponent"), 10671412204214673084ull);
}

// The hash covers exactly the bytes given: no terminator, no case folding, embedded NULs count.
TEST(ComponentStableHashTest, HashesTheBytesOfTheViewOnly)
{
	const char text[] = "TagComponentXYZ";
	EXPECT_EQ(GetComponentStableHash(std::string_view(text, 12)), 0x941878DC33FBDEBCull);
	EXPECT_NE(GetComponentStableHash("tagcomponent"), GetComponentStableHash("TagComponent"));
	EXPECT_NE(GetComponentStableHash(std::string_view("ab\0", 3)), GetComponentStableHash("ab"));
}

TEST(PrefabComponentTest, FlagSettersTouchOnlyTheirBit)
{
	PrefabComponent prefab;
	prefab.Flags = PrefabFlag_SyncPushDisabled;
	prefab.SetRoot(true);
	EXPECT_EQ(prefab.Flags, 0x41);
	EXPECT_TRUE(prefab.IsRoot());
	prefab.SetRoot(false);
	EXPECT_EQ(prefab.Flags, 0x40);

	prefab.SetIgnoringUpdates(true);
	prefab.SetMissing(true);
	prefab.SetIgnoringRebuildChildren(true);
	prefab.SetIgnoringRebuildComponents(true);
	EXPECT_EQ(prefab.Flags, 0x7A);
	prefab.SetSyncPushDisabled(false);
	EXPECT_EQ(prefab.Flags, 0x3A);
}

TEST(PrefabComponentTest, OverriddenFlagFollowsTheOverrideSet)
{
	const uint64_t transform = GetComponentStableHash("TransformComponent");
	const uint64_t tag = GetComponentStableHash("TagComponent");

	PrefabComponent prefab;
	prefab.SetComponentOverridden(transform);
	prefab.SetComponentOverridden(transform);
	EXPECT_EQ(prefab.OverriddenComponentHashes.size(), 1u);
	EXPECT_TRUE(prefab.IsOverridden());

	prefab.SetComponentOverridden(tag);
	prefab.ClearComponentOverridden(GetComponentStableHash("MeshComponent")); // absent
	prefab.ClearComponentOverridden(transform);
	EXPECT_TRUE(prefab.IsOverridden());
	EXPECT_TRUE(prefab.IsComponentOverridden(tag));
	EXPECT_FALSE(prefab.IsComponentOverridden(transform));

	prefab.ClearComponentOverridden(tag);
	EXPECT_FALSE(prefab.IsOverridden());

	// Set directly, the flag is still cleared by ClearAllOverrides on an empty set.
	prefab.SetOverridden(true);
	prefab.ClearAllOverrides();
	EXPECT_FALSE(prefab.IsOverridden());
	EXPECT_EQ(prefab.Flags, 0);
}

} // namespace Vorna
