#include "Vorna/Physics/PhysicsLayerTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

namespace {

std::vector<uint32_t> LayerIDs(const PhysicsLayerTable& table)
{
	std::vector<uint32_t> ids;
	for (const PhysicsLayer& layer : table.GetLayers())
		ids.push_back(layer.LayerID);
	return ids;
}

std::vector<std::string> CollisionNames(const PhysicsLayerTable& table, uint32_t layerID)
{
	std::vector<std::string> names;
	for (const PhysicsLayer& layer : table.GetLayerCollisions(layerID))
		names.push_back(layer.Name);
	return names;
}

} // namespace

TEST(PhysicsLayerTableTest, NewLayersTakeTheirOwnBitAndConnectOnlyWhenAsked)
{
	PhysicsLayerTable table;
	EXPECT_EQ(table.GetLayer(0u), (PhysicsLayer{ 0, "Default", 1, 0, true }));

	EXPECT_EQ(table.AddLayer("A", false), 1u);
	EXPECT_EQ(table.GetLayer("A"), (PhysicsLayer{ 1, "A", 2, 2, true }));
	EXPECT_FALSE(table.ShouldCollide(0, 1));
	EXPECT_FALSE(table.ShouldCollide(1, 0));

	EXPECT_EQ(table.AddLayer("A", true), 1u) << "a taken name gives the existing layer";
	EXPECT_EQ(table.GetLayer(1u).CollidesWith, 2u);

	EXPECT_EQ(table.AddLayer("B", true), 2u);
	EXPECT_EQ(table.GetLayer(2u).CollidesWith, 7u);
	EXPECT_EQ(table.GetLayer(0u).CollidesWith, 4u);
	EXPECT_EQ(table.GetLayer(1u).CollidesWith, 6u);
	EXPECT_EQ(CollisionNames(table, 2), (std::vector<std::string>{ "Default", "A" })) << "itself is never listed";
	EXPECT_EQ(CollisionNames(table, PhysicsLayerTable::NullLayerID), (std::vector<std::string>{ "Default", "A", "B" }));
	EXPECT_EQ(table.GetLayerNames(), (std::vector<std::string>{ "Default", "A", "B" }));
}

TEST(PhysicsLayerTableTest, RemovedIdLeavesAGapThatTheNextLayerFills)
{
	PhysicsLayerTable table;
	for (const char* name : { "A", "B", "C" })
		table.AddLayer(name, true);

	table.RemoveLayer(1);
	EXPECT_EQ(LayerIDs(table), (std::vector<uint32_t>{ 0, 2, 3 }));
	for (const PhysicsLayer& layer : table.GetLayers())
		EXPECT_EQ(layer.CollidesWith & 2u, 0u) << layer.Name << " still collides with the removed layer";
	EXPECT_EQ(table.GetLayer(2u).Name, "B");
	EXPECT_EQ(table.GetLayer(1u).LayerID, PhysicsLayerTable::NullLayerID);
	EXPECT_FALSE(table.IsLayerValid(1u));

	EXPECT_EQ(table.AddLayer("D", false), 1u);
	EXPECT_EQ(LayerIDs(table), (std::vector<uint32_t>{ 0, 1, 2, 3 }));
	EXPECT_EQ(table.GetLayerNames(), (std::vector<std::string>{ "Default", "D", "B", "C" }));
}

TEST(PhysicsLayerTableTest, LayerAddedAtAnIdKeepsItAndLaterLayersFillTheGapsBelow)
{
	PhysicsLayerTable table;
	EXPECT_EQ(table.AddLayer(5, "E", false), 5u);
	EXPECT_EQ(table.GetLayer(5u), (PhysicsLayer{ 5, "E", 1u << 5, 1u << 5, true }));

	const PhysicsLayerTable before = table;
	for (const uint32_t unusable : { 0u, 5u, 32u, PhysicsLayerTable::NullLayerID })
		EXPECT_EQ(table.AddLayer(unusable, "F", true), PhysicsLayerTable::NullLayerID) << unusable;
	EXPECT_EQ(table, before);
	EXPECT_EQ(table.AddLayer(7, "E", true), 5u) << "a taken name gives the existing layer";
	EXPECT_EQ(table, before);

	EXPECT_EQ(table.AddLayer("F", false), 1u);
	EXPECT_EQ(table.AddLayer(3, "G", true), 3u);
	EXPECT_EQ(LayerIDs(table), (std::vector<uint32_t>{ 0, 1, 3, 5 }));
	EXPECT_EQ(table.GetLayerNames(), (std::vector<std::string>{ "Default", "F", "G", "E" }));
	EXPECT_EQ(CollisionNames(table, 3), (std::vector<std::string>{ "Default", "F", "E" }));
}

TEST(PhysicsLayerTableTest, CollisionEditsChangeBothMasksUnlessTheFirstAlreadyHasTheBit)
{
	PhysicsLayerTable table;
	const uint32_t a = table.AddLayer("A", false);
	const uint32_t b = table.AddLayer("B", false);

	table.SetLayerCollision(a, b, true);
	EXPECT_EQ(table.GetLayer(a).CollidesWith, 0b110u);
	EXPECT_EQ(table.GetLayer(b).CollidesWith, 0b110u);
	table.SetLayerCollision(b, a, false);
	EXPECT_EQ(table.GetLayer(a).CollidesWith, 0b010u);
	EXPECT_EQ(table.GetLayer(b).CollidesWith, 0b100u);

	// The Default layer keeps the bits of cleared layers, so the next layer with that id starts
	// one-sided: setting the collision from the side that has the bit changes nothing.
	table.SetLayerCollision(0, a, true);
	table.ClearLayers();
	const uint32_t c = table.AddLayer("C", false);
	const PhysicsLayerTable oneSided = table;
	table.SetLayerCollision(0, c, true);
	table.SetLayerCollision(c, PhysicsLayerTable::NullLayerID, true);
	EXPECT_EQ(table, oneSided);
	EXPECT_TRUE(table.ShouldCollide(0, c));
	EXPECT_FALSE(table.ShouldCollide(c, 0));

	table.SetLayerCollision(0, c, false);
	EXPECT_EQ(table.GetLayer(0u).CollidesWith, 0u);
	EXPECT_EQ(table.GetLayer(c).CollidesWith, 0b010u);
}

TEST(PhysicsLayerTableTest, AThirtyThirdLayerIsRefused)
{
	PhysicsLayerTable table;
	for (int i = 1; i < 32; i++)
		ASSERT_EQ(table.AddLayer("Layer" + std::to_string(i), true), uint32_t(i));
	EXPECT_TRUE(table.IsLayerValid(31u));
	EXPECT_EQ(table.GetLayer(31u).BitValue, 0x80000000u);
	EXPECT_EQ(table.GetLayer(0u).CollidesWith, 0xFFFFFFFEu);

	const PhysicsLayerTable full = table;
	EXPECT_EQ(table.AddLayer("Layer32", true), PhysicsLayerTable::NullLayerID);
	EXPECT_EQ(table, full);
}

TEST(PhysicsLayerTableTest, NamesStayUniqueAndClearingKeepsTheDefaultLayerAsItIs)
{
	PhysicsLayerTable table;
	table.AddLayer("A", true);
	table.AddLayer("B", false);

	table.UpdateLayerName(1, "B");
	EXPECT_EQ(table.GetLayerNames(), (std::vector<std::string>{ "Default", "A", "B" }));
	table.UpdateLayerName(2, "");
	EXPECT_FALSE(table.IsLayerValid(2u));
	EXPECT_FALSE(table.IsLayerValid(""));
	EXPECT_TRUE(table.IsLayerValid("Default"));

	table.ClearLayers();
	EXPECT_EQ(table.GetLayerNames(), (std::vector<std::string>{ "Default" }));
	EXPECT_EQ(table.GetLayer(0u).CollidesWith, 2u) << "the Default layer keeps the bit of the layer it collided with";
	EXPECT_TRUE(CollisionNames(table, 0).empty());
}

} // namespace Vorna

namespace Vorna {

// The world's pair rule: one layer asks its own flag, two layers need each other's bit, and the
// answer never depends on which body comes first.
TEST(PhysicsLayerTableTest, WorldPairsCollideOnlyWhenBothMasksAgree)
{
	PhysicsLayerTable fresh; // Default alone, with an empty mask
	PhysicsLayerTable table;
	const uint32_t a = table.AddLayer("A", false);
	const uint32_t b = table.AddLayer("B", false);
	table.SetLayerCollision(b, 0, true);
	PhysicsLayerTable selfless = table;
	selfless.SetCollidesWithSelf(a, false);

	struct Case { const PhysicsLayerTable* Table; uint32_t First; uint32_t Second; bool Collide; const char* Why; };
	const Case cases[] = {
		{ &table, a, 0, false, "A and Default are not connected" },
		{ &table, a, a, true, "A collides with itself" },
		{ &selfless, a, a, false, "A no longer collides with itself" },
		{ &table, b, 0, true, "B and Default were connected" },
		{ &table, 0, 0, true, "Default collides with itself" },
		{ &fresh, 7, 0, true, "an id that names no layer collides, even with an empty mask" },
		{ &table, 7, 9, true, "two ids that name no layer collide" },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.Table->CollidesInWorld(c.First, c.Second), c.Collide) << c.Why;
		EXPECT_EQ(c.Table->CollidesInWorld(c.Second, c.First), c.Collide) << c.Why << " (other order)";
	}
}

} // namespace Vorna
