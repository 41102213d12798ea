#pragma once

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MeshFactory.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Scene.h"

#include "SceneRendererHarness/LitCubesScene.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Vorna::TestSupport {

// The "lit cubes" view as a scene: a 20 × 0.2 × 20 floor whose top is at y 0, unit cubes red,
// white and green standing on it at x −2, 0 and 2, a point light of radius 6 at (0, 2.5, 2), a
// directional light travelling along (0.3, −1, −0.3) that casts no shadow, and a primary camera at
// (0, 4, 8) looking at (0, 0.5, 0) with a vertical field of view of 45°. Materials and light values
// are those the renderer's own lit-cubes fixture submits directly, so both frames can be compared.
// Meshes and materials are memory-only assets of the active project's asset manager. Needs a
// graphics device.
// Positions and angles are the renderer fixture's own constants.
struct LitCubesScene : Vorna::LitCubesScene
{
	static glm::vec3 DirectionalLightDirection() { return glm::normalize(glm::vec3(0.3f, -1.0f, -0.3f)); }

	static Ref<Scene> Build(uint32_t width, uint32_t height)
	{
		Ref<Scene> scene = Ref<Scene>::Create("LitCubes");
		scene->SetViewportBounds(0, 0, int32_t(width), int32_t(height));

		Entity floor = scene->CreateEntity("Floor");
		floor.GetComponent<TransformComponent>().Translation = { 0.0f, -0.1f, 0.0f };
		StaticMeshComponent& floorMesh = floor.AddComponent<StaticMeshComponent>();
		floorMesh.StaticMesh = MeshFactory::CreateBox({ 20.0f, 0.2f, 20.0f });
		floorMesh.MaterialTable->SetMaterial(0, Vorna::LitCubesScene::MakeMaterial(glm::vec3(0.6f))->GetMaterial(0));

		const struct
		{
			const char* Name;
			float X;
			glm::vec3 Albedo;
		} cubes[] = { { "Red", -2.0f, { 0.8f, 0.05f, 0.05f } }, { "White", 0.0f, glm::vec3(0.8f) }, { "Green", 2.0f, { 0.05f, 0.8f, 0.05f } } };
		for (const auto& cube : cubes)
		{
			Entity entity = scene->CreateEntity(cube.Name);
			entity.GetComponent<TransformComponent>().Translation = { cube.X, 0.5f, 0.0f };
			StaticMeshComponent& mesh = entity.AddComponent<StaticMeshComponent>();
			mesh.StaticMesh = MeshFactory::CreateBox(glm::vec3(1.0f));
			mesh.MaterialTable->SetMaterial(0, Vorna::LitCubesScene::MakeMaterial(cube.Albedo)->GetMaterial(0));
		}

		Entity bulb = scene->CreateEntity("PointLight");
		bulb.GetComponent<TransformComponent>().Translation = PointLightPosition;
		PointLightComponent& point = bulb.AddComponent<PointLightComponent>();
		point.Radius = PointLightRadius;
		point.Radiance = { 1.0f, 0.95f, 0.9f };
		point.Intensity = 20.0f;
		point.MinRadius = 0.1f;
		point.Falloff = 1.0f;

		// A directional light travels against the image of (1, 1, 1) under its own rotation.
		Entity sun = scene->CreateEntity("Sun");
		sun.GetComponent<TransformComponent>().SetRotation(glm::rotation(glm::normalize(glm::vec3(1.0f)), -DirectionalLightDirection()));
		DirectionalLightComponent& sunLight = sun.AddComponent<DirectionalLightComponent>();
		sunLight.CastShadows = false;
		sunLight.ShadowAmount = 0.0f;

		Entity camera = scene->CreateEntity("Camera");
		TransformComponent& transform = camera.GetComponent<TransformComponent>();
		transform.Translation = CameraPosition;
		transform.SetRotation(glm::quatLookAt(glm::normalize(CameraTarget - CameraPosition), glm::vec3(0.0f, 1.0f, 0.0f)));
		CameraComponent& lens = camera.AddComponent<CameraComponent>();
		lens.Camera.SetPerspective(VerticalFOV, 0.1f, 100.0f);
		lens.Primary = true;
		return scene;
	}
};

} // namespace Vorna::TestSupport
