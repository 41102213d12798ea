#pragma once

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <cstddef>

namespace Vorna::Bench {

// The scene the save and load benchmarks share: `count` root entities, each with a tag, a
// transform, a static mesh with one material and a point light.
inline Ref<Scene> BuildMeshAndLightScene(size_t count)
{
	Ref<Scene> scene = Ref<Scene>::Create("Bench");
	for (size_t i = 0; i < count; ++i)
	{
		Entity entity = scene->CreateEntity(fmt::format("Entity {}", i));
		TransformComponent& transform = entity.GetComponent<TransformComponent>();
		transform.Translation = { float(i) * 0.1f, 1.0f / float(i + 1), -2.5f };
		transform.SetRotationEuler({ 0.1f, 0.2f, 0.3f });
		StaticMeshComponent& mesh = entity.AddComponent<StaticMeshComponent>();
		mesh.StaticMesh = UUID();
		mesh.MaterialTable->SetMaterial(0, UUID());
		entity.AddComponent<PointLightComponent>().Intensity = 0.7f;
	}
	return scene;
}

} // namespace Vorna::Bench
