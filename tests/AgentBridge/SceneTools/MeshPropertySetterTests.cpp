#include "AgentBridge/SceneTools/MeshPropertySetter.h"

#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"

#include "AgentBridge/SceneTools/SceneToolAssetProject.h"
#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Vorna {

namespace {

class MeshPropertySetterTest : public TestSupport::SceneToolAssetProjectTest
{
protected:
	// A static mesh entity "Crate" whose table has one slot, slot 0 holding Steel.
	StaticMeshComponent& MakeCrate()
	{
		StaticMeshComponent& component = m_Scene->CreateEntity("Crate").AddComponent<StaticMeshComponent>();
		component.MaterialTable->SetMaterial(0, Steel);
		return component;
	}

	std::string Set(const std::string& component, const std::string& property, const std::string& value)
	{
		return MeshPropertySetter::SetProperty(m_Scene, "Crate", component, property, value);
	}
};

std::map<uint32_t, uint64_t> Slots(const MaterialTable& table)
{
	std::map<uint32_t, uint64_t> slots;
	for (const auto& [slot, handle] : table.GetMaterials())
		slots[slot] = uint64_t(handle);
	return slots;
}

// One material assignment on the crate's one-slot table: the reply, then the slots and count.
struct MaterialCase
{
	const char* Property;
	const char* Value;
	const char* Reply;
	std::map<uint32_t, uint64_t> SlotsAfter;
	uint32_t CountAfter;
};

const MaterialCase MaterialCases[] = {
	{ "Material1", "105", "SUCCESS: Set Material[1] to 'Iron' (Handle: 105)", { { 0, 101 }, { 1, 105 } }, 2 },
	{ "Material1", "Iron.vmat", "SUCCESS: Set Material[1] to 'Iron' (Handle: 105)", { { 0, 101 }, { 1, 105 } }, 2 },
	{ "Material1", "Iron", "SUCCESS: Set Material[1] to 'Iron' (Handle: 105)", { { 0, 101 }, { 1, 105 } }, 2 },
	{ "Material1", "Materials/Metal/Iron.vmaterial", "SUCCESS: Set Material[1] to 'Iron' (Handle: 105)", { { 0, 101 }, { 1, 105 } }, 2 },
	{ "Material3", "Steel", "SUCCESS: Set Material[3] to 'Steel' (Handle: 101)", { { 0, 101 }, { 3, 101 } }, 4 },
	{ "Material", "0", "SUCCESS: Cleared Material[0]", {}, 1 },
	{ "Material2", "0", "SUCCESS: Cleared Material[2]", { { 0, 101 } }, 3 },
	// A bare file name only finds a material at the top of the asset folder.
	{ "Material1", "Iron.vmaterial",
		"ERROR: Material 'Iron.vmaterial' not found. Pass a numeric asset handle, or a material name that exists in the project's asset registry.", { { 0, 101 } }, 1 },
	// Not wholly a number: a name, never handle 12.
	{ "Material", "12abc", "ERROR: Material '12abc' not found. Pass a numeric asset handle, or a material name that exists in the project's asset registry.",
		{ { 0, 101 } }, 1 },
	{ "Material", "103", "ERROR: Asset 'Brick' (handle 103) is not a Material asset", { { 0, 101 } }, 1 },
	{ "Material", "999", "ERROR: Material asset with handle 999 does not exist in the project", { { 0, 101 } }, 1 },
	{ "Materials", "105", "ERROR: Invalid material index in property name 'Materials'. Expected format: 'Material', 'Material0', 'Material1', etc.", { { 0, 101 } }, 1 },
	{ "Material2000", "105", "ERROR: Invalid material index in property name 'Material2000'. Expected format: 'Material', 'Material0', 'Material1', etc.",
		{ { 0, 101 } }, 1 },
	// Would wrap the slot count (slot + 1) to 0.
	{ "Material4294967295", "105",
		"ERROR: Invalid material index in property name 'Material4294967295'. Expected format: 'Material', 'Material0', 'Material1', etc.", { { 0, 101 } }, 1 },
	{ "Material-1", "105", "ERROR: Invalid material index in property name 'Material-1'. Expected format: 'Material', 'Material0', 'Material1', etc.", { { 0, 101 } }, 1 },
};

class MaterialSlotTest : public MeshPropertySetterTest, public ::testing::WithParamInterface<MaterialCase>
{
};

} // namespace

TEST_P(MaterialSlotTest, AssignsClearsOrRefuses)
{
	const MaterialCase& c = GetParam();
	StaticMeshComponent& crate = MakeCrate();

	EXPECT_EQ(Set("StaticMesh", c.Property, c.Value), c.Reply);
	EXPECT_EQ(Slots(*crate.MaterialTable.Table), c.SlotsAfter);
	EXPECT_EQ(crate.MaterialTable->GetMaterialCount(), c.CountAfter);
}

INSTANTIATE_TEST_SUITE_P(Slots, MaterialSlotTest, ::testing::ValuesIn(MaterialCases));

TEST_F(MeshPropertySetterTest, UndoAndRedoOfASlotAssignment)
{
	StaticMeshComponent& crate = MakeCrate();
	ASSERT_EQ(Set("StaticMesh", "Material", "Iron"), "SUCCESS: Set Material[0] to 'Iron' (Handle: 105)");
	const uint64_t records = EditorStack::Get().GetOperationCount();
	ASSERT_THAT(Set("StaticMesh", "Material", "Brick"), testing::StartsWith("ERROR"));
	EXPECT_EQ(EditorStack::Get().GetOperationCount(), records);

	EditorStack::Get().Pop();
	EXPECT_EQ(Slots(*crate.MaterialTable.Table), (std::map<uint32_t, uint64_t>{ { 0, Steel } }));
	EditorStack::Get().Advance();
	EXPECT_EQ(Slots(*crate.MaterialTable.Table), (std::map<uint32_t, uint64_t>{ { 0, Iron } }));
}

TEST_F(MeshPropertySetterTest, AMissingTableIsReplacedBeforeTheSlotIsSet)
{
	StaticMeshComponent& crate = MakeCrate();
	crate.MaterialTable.Table = nullptr;

	EXPECT_EQ(Set("StaticMeshComponent", "Material2", "Steel"), "SUCCESS: Set Material[2] to 'Steel' (Handle: 101)");
	ASSERT_TRUE(crate.MaterialTable.Table);
	EXPECT_EQ(Slots(*crate.MaterialTable.Table), (std::map<uint32_t, uint64_t>{ { 2, Steel } }));
	EXPECT_EQ(crate.MaterialTable->GetMaterialCount(), 3u);
}

// A mesh slot takes only a mesh of the component's kind: a static mesh for StaticMesh, a mesh for
// Submesh.
TEST_F(MeshPropertySetterTest, MeshSwapChecksTheHandle)
{
	StaticMeshComponent& crate = MakeCrate();
	SubmeshComponent& part = m_Scene->CreateEntity("Part").AddComponent<SubmeshComponent>();
	const auto setPart = [&](const std::string& property, const std::string& value) {
		return MeshPropertySetter::SetProperty(m_Scene, "Part", "Submesh", property, value);
	};

	EXPECT_EQ(Set("StaticMesh", "StaticMesh", "102"), "SUCCESS: Set StaticMesh: Set mesh to 'Crate' (Handle: 102)");
	EXPECT_EQ(Set("StaticMesh", "MeshHandle", " 123"), "SUCCESS: Set StaticMesh: Set mesh to 'Barrel' (Handle: 123)");
	EXPECT_EQ(setPart("Mesh", "104"), "SUCCESS: Set Submesh: Set mesh to 'Robot' (Handle: 104)");

	EXPECT_EQ(Set("StaticMesh", "Mesh", "103"), "ERROR: Asset 'Brick' (handle 103) is not a StaticMesh asset");
	EXPECT_EQ(setPart("Submesh", "102"), "ERROR: Asset 'Crate' (handle 102) is not a Mesh asset");
	EXPECT_EQ(Set("StaticMesh", "Mesh", "0"), "ERROR: Mesh asset with handle 0 does not exist in the project");
	EXPECT_EQ(Set("StaticMesh", "Mesh", "777"), "ERROR: Mesh asset with handle 777 does not exist in the project");
	EXPECT_EQ(Set("StaticMesh", "Mesh", "crate"), "ERROR: Invalid asset handle format for mesh. Expected a number.");
	EXPECT_EQ(uint64_t(crate.StaticMesh), Barrel);
	EXPECT_EQ(uint64_t(part.Mesh), Robot);

	EXPECT_EQ(setPart("StaticMesh", "104"),
		"ERROR: Unknown property 'StaticMesh' for SubmeshComponent. Available: Submesh, Mesh, MeshHandle, Material (or Material0, Material1, Material2, etc.)");
	EXPECT_EQ(Set("Mesh", "Mesh", "102"), "ERROR: Unknown mesh component 'Mesh'. Supported: StaticMesh, Submesh");
	EXPECT_EQ(MeshPropertySetter::SetProperty(m_Scene, "Part", "StaticMesh", "Mesh", "102"), "ERROR: Entity does not have StaticMeshComponent");
}

class MeshPropertySetterWithoutProjectTest : public TestSupport::SceneFixture
{
};

TEST_F(MeshPropertySetterWithoutProjectTest, HandlesAndNamesAreNotFound)
{
	GetScene().CreateEntity("Crate").AddComponent<StaticMeshComponent>();
	const auto set = [&](const std::string& property, const std::string& value) {
		return MeshPropertySetter::SetProperty(m_Scene, "Crate", "StaticMesh", property, value);
	};

	EXPECT_EQ(set("Material", "101"), "ERROR: Material asset with handle 101 does not exist in the project");
	EXPECT_EQ(set("Material", "Steel"), "ERROR: Material 'Steel' not found. Pass a numeric asset handle, or a material name that exists in the project's asset registry.");
	EXPECT_EQ(set("StaticMesh", "102"), "ERROR: Mesh asset with handle 102 does not exist in the project");
	EXPECT_EQ(MeshPropertySetter::SetProperty(nullptr, "Crate", "StaticMesh", "Material", "0"), "ERROR: No active scene");
}

} // namespace Vorna
