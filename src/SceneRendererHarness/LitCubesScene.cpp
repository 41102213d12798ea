#include "LitCubesScene.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Buffer.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshFactory.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/Scene.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>

#include <cmath>
#include <cstring>
#include <utility>

namespace Vorna {

namespace {

struct BoxMesh
{
	Ref<StaticMesh> Mesh;
	Ref<MeshSource> Source;
};

BoxMesh MakeBox(const glm::vec3& size)
{
	BoxMesh box;
	box.Mesh = AssetManager::GetAsset<StaticMesh>(MeshFactory::CreateBox(size));
	box.Source = AssetManager::GetAsset<MeshSource>(box.Mesh->GetMeshSource());
	return box;
}

} // namespace

Ref<MaterialTable> LitCubesScene::MakeMaterial(const glm::vec3& albedo, float emission)
{
	Ref<MaterialAsset> material = Ref<MaterialAsset>::Create(false);
	material->SetAlbedoColor(albedo);
	material->SetEmission(emission);
	material->SetMetalness(0.0f);
	material->SetRoughness(0.9f);
	Ref<MaterialTable> table = Ref<MaterialTable>::Create(1u);
	table->SetMaterial(0, AssetManager::AddMemoryOnlyAsset(material));
	return table;
}

LitCubesScene::LitCubesScene()
{
	m_Scene = Ref<Scene>::Create("LitCubes");
	const BoxMesh floor = MakeBox({ 20.0f, 0.2f, 20.0f });
	m_Floor = floor.Mesh;
	m_FloorSource = floor.Source;
	const BoxMesh cube = MakeBox(glm::vec3(1.0f));
	m_Cube = cube.Mesh;
	m_CubeSource = cube.Source;
	m_FloorMaterial = MakeMaterial(glm::vec3(0.6f));
	m_CubeMaterials = { MakeMaterial({ 0.8f, 0.05f, 0.05f }), MakeMaterial(glm::vec3(0.8f)), MakeMaterial({ 0.05f, 0.8f, 0.05f }) };

	LightEnvironment& lights = m_Scene->GetLightEnvironment();
	DirectionalLight& sun = lights.DirectionalLights[0];
	sun.Direction = glm::normalize(glm::vec3(0.3f, -1.0f, -0.3f));
	sun.Radiance = glm::vec3(1.0f);
	sun.Intensity = 1.0f;
	sun.ShadowAmount = 0.0f;
	SetPointLight(true);
}

void LitCubesScene::SetPointLight(bool on)
{
	std::vector<PointLight>& points = m_Scene->GetLightEnvironment().PointLights;
	points.clear();
	if (!on)
		return;
	PointLight light;
	light.Position = PointLightPosition;
	light.Radius = PointLightRadius;
	light.Radiance = glm::vec3(1.0f, 0.95f, 0.9f);
	light.Intensity = 20.0f;
	light.MinRadius = 0.1f;
	light.Falloff = 1.0f;
	points.push_back(light);
}

Ref<SceneRenderer> LitCubesScene::MakeCheckRenderer(Ref<Scene> scene, uint32_t size, bool manualFlush)
{
	SceneRendererSpecification specification;
	specification.ShadowResolutionSetting = 1;
	specification.EnableAmbientOcclusion = false;
	specification.AmbientOcclusionSetting = 0;
	specification.ReflectionSetting = 0;
	specification.EnableAntiAliasing = false;
	specification.EnableOutlinePass = false;
	specification.ManualFlush = manualFlush;
	specification.InitialWidth = specification.InitialHeight = size;
	Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create(std::move(scene), specification);
	renderer->GetBloomSettings().Enabled = false;
	return renderer;
}

SceneRendererCamera LitCubesScene::MakeCamera(uint32_t width, uint32_t height)
{
	SceneRendererCamera camera;
	camera.Near = 0.1f;
	camera.Far = 100.0f;
	camera.FOV = glm::radians(VerticalFOV);
	camera.Camera = Camera(VerticalFOV, float(width), float(height), camera.Near, camera.Far);
	camera.ViewMatrix = glm::lookAt(CameraPosition, CameraTarget, glm::vec3(0.0f, 1.0f, 0.0f));
	return camera;
}

glm::vec2 LitCubesScene::ProjectToPixel(const glm::vec3& world, uint32_t width, uint32_t height)
{
	const SceneRendererCamera camera = MakeCamera(width, height);
	const glm::vec4 clip = camera.Camera.GetProjectionMatrix() * camera.ViewMatrix * glm::vec4(world, 1.0f);
	const glm::vec2 ndc = glm::vec2(clip) / clip.w;
	// The renderer shows world up at row 0.
	return { (ndc.x * 0.5f + 0.5f) * float(width), (0.5f - ndc.y * 0.5f) * float(height) };
}

void LitCubesScene::BeginFrame(SceneRenderer& renderer, uint32_t width, uint32_t height) const
{
	renderer.SetScene(m_Scene);
	renderer.SetViewportSize(width, height);
	renderer.BeginScene(MakeCamera(width, height));
	renderer.SubmitStaticMesh(m_Floor, m_FloorSource, m_FloorMaterial, glm::translate(glm::mat4(1.0f), { 0.0f, -0.1f, 0.0f }), nullptr);
}

void LitCubesScene::EndFrame(SceneRenderer& renderer) const
{
	renderer.EndScene();
	if (renderer.GetSpecification().ManualFlush)
		renderer.FlushDrawList();
}

void LitCubesScene::Render(SceneRenderer& renderer, uint32_t width, uint32_t height) const
{
	BeginFrame(renderer, width, height);
	for (int i = 0; i < 3; ++i)
	{
		const glm::mat4 transform = glm::translate(glm::mat4(1.0f), { -2.0f + 2.0f * float(i), 0.5f, 0.0f });
		renderer.SubmitStaticMesh(m_Cube, m_CubeSource, m_CubeMaterials[i], transform, nullptr);
	}
	EndFrame(renderer);
}

void LitCubesScene::RenderCopies(SceneRenderer& renderer, uint32_t width, uint32_t height, uint32_t copies) const
{
	BeginFrame(renderer, width, height);
	const auto side = uint32_t(std::ceil(std::sqrt(float(copies))));
	const float spacing = 16.0f / float(side);
	for (uint32_t i = 0; i < copies; ++i)
	{
		const glm::vec3 position(-8.0f + spacing * (float(i % side) + 0.5f), 0.5f * spacing, -8.0f + spacing * (float(i / side) + 0.5f));
		const glm::mat4 transform = glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(0.5f * spacing));
		renderer.SubmitStaticMesh(m_Cube, m_CubeSource, m_CubeMaterials[1], transform, nullptr);
	}
	EndFrame(renderer);
}

std::vector<glm::vec4> ReadFinalImage(SceneRenderer& renderer)
{
	const Ref<Image2D> image = renderer.GetFinalPassImage();
	Buffer bytes;
	image->CopyToHostBuffer(bytes);
	std::vector<glm::vec4> pixels(bytes.Size / 8);
	for (size_t i = 0; i < pixels.size(); ++i)
	{
		uint16_t halves[4];
		std::memcpy(halves, bytes.Data + i * 8, sizeof(halves));
		pixels[i] = { glm::unpackHalf1x16(halves[0]), glm::unpackHalf1x16(halves[1]), glm::unpackHalf1x16(halves[2]), glm::unpackHalf1x16(halves[3]) };
	}
	bytes.Release();
	return pixels;
}

} // namespace Vorna
