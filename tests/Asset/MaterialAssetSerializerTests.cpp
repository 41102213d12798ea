#include "Vorna/Asset/MaterialAssetSerializer.h"

#include "Asset/AssetSerializerFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Vorna {

namespace {

using Registered = std::vector<std::pair<AssetHandle, AssetHandle>>; // (dependency, material)

class MaterialAssetSerializerTest : public TestSupport::AssetSerializerFixture
{
protected:
	MaterialAssetSerializer m_Serializer;
};

// Every load names all four maps, so a map that was removed from the file stops being a dependency;
// a 0 only enters the material in the dependency table.
TEST_F(MaterialAssetSerializerTest, TheFilesTextureMapsBecomeTheMaterialsDependencies)
{
	WriteAssetFile("Materials/Steel.vmaterial", "Material:\n  Transparent: true\n  AlbedoMap: 42\n  NormalMap: 0\n  MetalnessMap: 43\n");
	m_Serializer.RegisterDependencies(Metadata(AssetType::Material, "Materials/Steel.vmaterial", 7));
	EXPECT_EQ(m_Manager->RegisteredDependencies, (Registered{ { 42, 7 }, { 0, 7 }, { 43, 7 }, { 0, 7 } }));

	struct Row
	{
		const char* Case;
		const char* Text;
		Registered Expected;
	};
	const Row rows[] = {
		{ "unreadable handle", "Material:\n  AlbedoMap: wood\n  RoughnessMap: 9\n", { { 0, 8 }, { 0, 8 }, { 0, 8 }, { 9, 8 } } },
		{ "not a material", "Scene: x\n", { { 0, 8 }, { 0, 8 }, { 0, 8 }, { 0, 8 } } },
		{ "not YAML", "Material: [\n", { { 0, 8 }, { 0, 8 }, { 0, 8 }, { 0, 8 } } },
	};
	for (const Row& row : rows)
	{
		m_Manager->RegisteredDependencies.clear();
		m_Serializer.RegisterDependenciesFromYAML(row.Text, 8);
		EXPECT_EQ(m_Manager->RegisteredDependencies, row.Expected) << row.Case;
	}
}

} // namespace

} // namespace Vorna
