#include "AgentBridge/Tools/ComponentNameRegistry.h"
#include "AgentBridge/Tools/DocsCategoryRegistry.h"

#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Vorna {
namespace {

TEST(ComponentNameRegistryTest, CanonicalizeDropsOneComponentEndingOnly)
{
	using Expected = std::optional<std::string_view>;
	struct Case
	{
		std::string_view Name;
		Expected Canonical;
	};
	for (const Case& c : { Case{ "SpotLightComponent", "SpotLight" }, Case{ "SpotLight", "SpotLight" }, Case{ "MujocoMeshCollider", "MujocoMeshCollider" },
			 Case{ "spotlight", std::nullopt }, Case{ "Component", std::nullopt }, Case{ "MeshComponentComponent", std::nullopt }, Case{ "", std::nullopt } })
		EXPECT_EQ(ComponentNameRegistry::Canonicalize(c.Name), c.Canonical) << c.Name;
}

TEST(ComponentNameRegistryTest, HasByNameTestsExactlyTheNamedComponent)
{
	Ref<Scene> scene = Ref<Scene>::Create();
	Entity entity = scene->CreateEntity("Lamp");
	// Every name has its test, and a bare entity has none of the components.
	for (const std::string_view name : ComponentNameRegistry::k_ComponentNames)
		EXPECT_FALSE(ComponentNameRegistry::HasByName(entity, name)) << name;

	entity.AddComponent<MeshComponent>();
	entity.AddComponent<PointLightComponent>();
	EXPECT_TRUE(ComponentNameRegistry::HasByName(entity, "Mesh"));
	EXPECT_TRUE(ComponentNameRegistry::HasByName(entity, "PointLight"));
	EXPECT_FALSE(ComponentNameRegistry::HasByName(entity, "StaticMesh"));
	EXPECT_FALSE(ComponentNameRegistry::HasByName(entity, "MeshComponent"));
	EXPECT_FALSE(ComponentNameRegistry::HasByName(entity, "mesh"));
}

TEST(DocsCategoryRegistryTest, OnlyExactCategoriesAreKnown)
{
	EXPECT_EQ(DocsCategoryRegistry::Canonicalize("components"), "components");
	EXPECT_EQ(DocsCategoryRegistry::Canonicalize("csharp-api"), "csharp-api");
	for (const char* unknown : { "Components", "csharp", "component", "" })
		EXPECT_FALSE(DocsCategoryRegistry::Canonicalize(unknown)) << unknown;
}

} // namespace
} // namespace Vorna
