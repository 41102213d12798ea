// Light gathering: every view a scene draws first turns its light components into the renderer's
// light records and picks the sky environment.

#include "Vorna/Scene/Scene.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Renderer/Environment.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/SceneDrawTarget.h"
#include "Vorna/Scene/TransformHierarchy.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>


namespace Vorna {

namespace {

// Where a point, spot or area light sits and how it is turned this frame.
struct LightPose
{
	glm::vec3 Position{ 0.0f };
	glm::quat Rotation{ 1.0f, 0.0f, 0.0f, 0.0f };
};

template<typename Light>
size_t CountLights(ECS::Registry& registry)
{
	size_t count = 0;
	for ([[maybe_unused]] ECS::EntityHandle handle : registry.view<Light, TransformComponent>())
		++count;
	return count;
}

uint32_t AreaShapeFlags(const AreaLightComponent& light, float& width, float& height)
{
	const float radius = light.Radius;
	bool twoSided = light.TwoSided;
	width = light.Width;
	height = light.Height;
	switch (light.Shape)
	{
		case AreaLightShape::Disk:
			width = height = 2.0f * radius;
			break;
		case AreaLightShape::Sphere:
			width = height = 2.0f * radius;
			twoSided = true;
			break;
		case AreaLightShape::Tube:
			width = light.Length;
			height = 2.0f * radius;
			twoSided = true;
			break;
		default:
			break;
	}
	return (uint32_t(light.Shape) << 1) | (twoSided ? 1u : 0u);
}

} // namespace

void Scene::GatherLights(SceneRenderPath path, SceneDrawTarget& target)
{
	m_LightEnvironment = LightEnvironment();

	// A light's own transform, or its world transform: a rigid body's stored transform already is
	// where the simulation put it, so the parent chain is left out for it on the editor-camera paths
	// (all lights while simulating, spot and area lights while editing).
	const auto pose = [this, path](Entity entity, bool pointLight) {
		const bool rigidBodyRule = path == SceneRenderPath::Simulate || (path == SceneRenderPath::Edit && !pointLight);
		if (rigidBodyRule && entity.HasComponent<RigidBodyComponent>())
		{
			const TransformComponent& local = entity.GetComponent<TransformComponent>();
			return LightPose{ local.Translation, local.GetRotation() };
		}
		const ResolvedTransform world = GetWorldTransform(entity);
		return LightPose{ world.Translation, world.Rotation };
	};

	size_t directional = 0;
	for (ECS::EntityHandle handle : m_Registry.view<DirectionalLightComponent, TransformComponent>())
	{
		if (directional == LightEnvironment::MaxDirectionalLights)
		{
			if (path == SceneRenderPath::Play)
				VN_CORE_ERROR_TAG("Scene", "More than {} directional lights in scene!", LightEnvironment::MaxDirectionalLights);
			break;
		}
		// Directional lights follow their own transform only, never their parents'.
		const glm::mat4 local = m_Registry.get<TransformComponent>(handle).GetTransform();
		const DirectionalLightComponent& light = m_Registry.get<DirectionalLightComponent>(handle);
		DirectionalLight& record = m_LightEnvironment.DirectionalLights[directional++];
		record.Direction = -glm::normalize(glm::vec3(local[0]) + glm::vec3(local[1]) + glm::vec3(local[2]));
		record.Radiance = light.Radiance;
		record.Intensity = light.Intensity;
		record.ShadowAmount = light.ShadowAmount;
		record.CastShadows = light.CastShadows;
	}

	m_LightEnvironment.PointLights.resize(CountLights<PointLightComponent>(m_Registry));
	size_t index = 0;
	for (ECS::EntityHandle handle : m_Registry.view<PointLightComponent, TransformComponent>())
	{
		const PointLightComponent& light = m_Registry.get<PointLightComponent>(handle);
		PointLight& record = m_LightEnvironment.PointLights[index++];
		record.Position = pose(Entity(handle, this), true).Position;
		record.Intensity = light.Intensity;
		record.Radiance = light.Radiance;
		record.MinRadius = light.MinRadius;
		record.Radius = light.Radius;
		record.Falloff = light.Falloff;
		record.LightSize = light.LightSize;
		record.CastsShadows = light.CastShadows ? 1u : 0u;
		record.SoftShadows = light.SoftShadows ? 1u : 0u;
		record.ShadowIndex = -1;
	}

	m_LightEnvironment.SpotLights.resize(CountLights<SpotLightComponent>(m_Registry));
	index = 0;
	for (ECS::EntityHandle handle : m_Registry.view<SpotLightComponent, TransformComponent>())
	{
		const SpotLightComponent& light = m_Registry.get<SpotLightComponent>(handle);
		const LightPose at = pose(Entity(handle, this), false);
		SpotLight& record = m_LightEnvironment.SpotLights[index++];
		record.Position = at.Position;
		record.Direction = glm::normalize(at.Rotation * glm::vec3(1.0f, 0.0f, 0.0f));
		record.Intensity = light.Intensity;
		record.AngleAttenuation = light.AngleAttenuation;
		record.Radiance = light.Radiance;
		record.Range = light.Range;
		record.Angle = light.Angle;
		record.Falloff = light.Falloff;
		record.SoftShadows = light.SoftShadows ? 1u : 0u;
		record.CastsShadows = light.CastsShadows ? 1u : 0u;
		record.ShadowIndex = 0;
		record.ShadowAtlasOffset = glm::vec2(0.0f);
		record.ShadowAtlasScale = 0.5f;
	}

	m_LightEnvironment.AreaLights.resize(CountLights<AreaLightComponent>(m_Registry));
	index = 0;
	for (ECS::EntityHandle handle : m_Registry.view<AreaLightComponent, TransformComponent>())
	{
		const AreaLightComponent& light = m_Registry.get<AreaLightComponent>(handle);
		const LightPose at = pose(Entity(handle, this), false);
		AreaLight& record = m_LightEnvironment.AreaLights[index++];
		record.Position = at.Position;
		record.Intensity = light.Intensity;
		record.Radiance = light.Radiance;
		record.AxisX = glm::normalize(at.Rotation * glm::vec3(1.0f, 0.0f, 0.0f));
		record.AxisY = glm::normalize(at.Rotation * glm::vec3(0.0f, 1.0f, 0.0f));
		record.Flags = AreaShapeFlags(light, record.SizeX, record.SizeY);
	}

	GatherSkyLight(path, target);
}

void Scene::GatherSkyLight(SceneRenderPath path, SceneDrawTarget& target)
{
	bool hasSkyLight = false;
	m_Environment = nullptr;
	for (ECS::EntityHandle handle : m_Registry.view<SkyLightComponent, TransformComponent>())
	{
		hasSkyLight = true;
		SkyLightComponent& sky = m_Registry.get<SkyLightComponent>(handle);
		// The sky model is baked once: its environment stays registered under the handle written
		// back here, so later frames (and changed sky parameters) reuse it while the handle lives.
		// Without an asset manager there is nowhere to keep it, and no sky is baked.
		if (sky.DynamicSky && Project::GetAssetManager() && !AssetManager::IsAssetHandleValid(sky.EnvironmentMap))
		{
			const glm::vec3& parameters = sky.TurbidityAzimuthInclination;
			const Ref<TextureCube> cube = target.CreatePreethamSky(parameters.x, parameters.y, parameters.z);
			sky.EnvironmentMap = AssetManager::AddMemoryOnlyAsset(Ref<Environment>::Create(cube, cube));
		}
		if (path == SceneRenderPath::Simulate)
			m_Environment = AssetManager::GetAsset<Environment>(sky.EnvironmentMap);
		else
			m_Environment = AssetManager::GetAssetAsync<Environment>(sky.EnvironmentMap).Asset;
		m_EnvironmentIntensity = sky.Intensity;
		m_SkyboxLod = sky.Lod;
		m_EnvironmentRotation = sky.Rotation;
	}

	if (!hasSkyLight || !m_Environment)
	{
		const Ref<TextureCube> black = target.GetBlackCubeTexture();
		m_Environment = Ref<Environment>::Create(black, black);
		m_EnvironmentIntensity = 0.0f;
		m_EnvironmentRotation = 0.0f;
		m_SkyboxLod = 1.0f;
	}
}

} // namespace Vorna
