// The scene's render paths: the scene fills a scene renderer once per frame, from a camera entity
// while playing or from the editor camera while editing and simulating.

#include "Vorna/Scene/Scene.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Editor/EditorCamera.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Physics/Mujoco/MujocoSelection.h"
#include "Vorna/Renderer/Font.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/Renderer2D.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/SceneDrawTarget.h"
#include "Vorna/Scene/SceneRendererDrawTarget.h"

#include <glm/ext/matrix_transform.hpp>

namespace Vorna {

namespace {

constexpr float DegreesToRadians = 0.017453292f;

// The static mesh of a handle with its mesh source; both null unless both are available. The edit
// path asks the asset thread and leaves out what is still loading; the others load on the spot.
struct StaticMeshAssets
{
	Ref<StaticMesh> Mesh;
	Ref<MeshSource> Source;
};

StaticMeshAssets FetchStaticMesh(UUID handle, bool asynchronous)
{
	if (asynchronous)
	{
		const AsyncAssetResult<StaticMesh> mesh = AssetManager::GetAssetAsync<StaticMesh>(handle);
		if (!mesh.IsReady || !mesh.Asset)
			return {};
		const AsyncAssetResult<MeshSource> source = AssetManager::GetAssetAsync<MeshSource>(mesh.Asset->GetMeshSource());
		if (!source.IsReady || !source.Asset)
			return {};
		return { mesh.Asset, source.Asset };
	}
	Ref<StaticMesh> mesh = AssetManager::GetAsset<StaticMesh>(handle);
	if (!mesh)
		return {};
	Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource());
	if (!source)
		return {};
	return { std::move(mesh), std::move(source) };
}

} // namespace

Entity Scene::GetMainCameraEntity()
{
	// The view walks the camera pool from its end: the most recently added camera first.
	for (ECS::EntityHandle handle : m_Registry.view<CameraComponent>())
	{
		if (m_Registry.get<CameraComponent>(handle).Primary)
			return Entity(handle, this);
	}
	return {};
}

void Scene::OnRenderRuntime(Ref<SceneRenderer> renderer)
{
	SceneRendererDrawTarget target(std::move(renderer));
	OnRenderRuntime(target);
}

void Scene::OnRenderCameraEntityRuntime(Ref<SceneRenderer> renderer, Entity& camera, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
	SceneRendererDrawTarget target(std::move(renderer));
	OnRenderCameraEntityRuntime(target, camera, left, top, right, bottom);
}

void Scene::OnRenderEditor(Ref<SceneRenderer> renderer, const EditorCamera& camera)
{
	SceneRendererDrawTarget target(std::move(renderer));
	OnRenderEditor(target, camera);
}

void Scene::OnRenderSimulation(Ref<SceneRenderer> renderer, const EditorCamera& camera)
{
	SceneRendererDrawTarget target(std::move(renderer));
	OnRenderSimulation(target, camera);
}

void Scene::OnRenderRuntime(SceneDrawTarget& target)
{
	Entity camera = GetMainCameraEntity();
	if (!camera)
	{
		VN_CORE_WARN_TAG("Scene", "Scene {} has no active camera", m_Name);
		return;
	}
	OnRenderCameraEntityRuntime(target, camera, m_ViewportLeft, m_ViewportTop, m_ViewportRight, m_ViewportBottom);
}

void Scene::OnRenderCameraEntityRuntime(SceneDrawTarget& target, Entity& camera, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
	const glm::mat4 view = glm::inverse(GetWorldSpaceTransformMatrix(camera));
	SceneCamera& sceneCamera = camera.GetComponent<CameraComponent>().Camera;
	sceneCamera.SetViewportBounds(left, top, right, bottom);

	SceneRendererCamera frameCamera;
	frameCamera.Camera = sceneCamera;
	frameCamera.ViewMatrix = view;
	if (sceneCamera.GetProjectionType() == SceneCamera::ProjectionType::Orthographic)
	{
		frameCamera.Near = sceneCamera.GetOrthographicNearClip();
		frameCamera.Far = sceneCamera.GetOrthographicFarClip();
		frameCamera.FOV = 0.0f;
		frameCamera.IsOrthographic = true;
	}
	else
	{
		frameCamera.Near = sceneCamera.GetPerspectiveNearClip();
		frameCamera.Far = sceneCamera.GetPerspectiveFarClip();
		frameCamera.FOV = sceneCamera.GetPerspectiveVerticalFOV() * DegreesToRadians;
		frameCamera.IsOrthographic = false;
	}
	RenderScene(target, SceneRenderPath::Play, frameCamera);
}

void Scene::OnRenderEditor(SceneDrawTarget& target, const EditorCamera& camera)
{
	RenderScene(target, SceneRenderPath::Edit, EditorFrameCamera(camera));
}

void Scene::OnRenderSimulation(SceneDrawTarget& target, const EditorCamera& camera)
{
	RenderScene(target, SceneRenderPath::Simulate, EditorFrameCamera(camera));
}

SceneRendererCamera Scene::EditorFrameCamera(const EditorCamera& camera)
{
	SceneRendererCamera frameCamera;
	frameCamera.Camera = camera;
	frameCamera.ViewMatrix = camera.GetViewMatrix();
	frameCamera.Near = camera.GetNearClip();
	frameCamera.Far = camera.GetFarClip();
	frameCamera.FOV = camera.GetVerticalFOV();
	frameCamera.IsOrthographic = false;
	return frameCamera;
}

void Scene::RenderScene(SceneDrawTarget& target, SceneRenderPath path, const SceneRendererCamera& camera)
{
	GatherLights(path, target);
	target.SetScene(Ref<Scene>(this));
	target.BeginScene(camera);

	SubmitMeshes(target, path);

	const Ref<SceneRenderer> renderer = target.GetSceneRenderer();
	RenderAnimationDebug(renderer, false);
	RenderPhysicsDebug(renderer, false);
	RenderMujocoCollidersDebug(renderer, path != SceneRenderPath::Edit);

	target.EndScene();
	if (!target.HasFinalImage())
		return;
	Render2D(target, camera.Camera.GetProjectionMatrix(), camera.ViewMatrix);
}

void Scene::SubmitMeshes(SceneDrawTarget& target, SceneRenderPath path)
{
	// The outline marks the selection while editing and simulating, never in play.
	const bool showSelection = path != SceneRenderPath::Play;
	const auto selected = [showSelection](Entity entity) {
		return showSelection && (SelectionManager::IsEntityOrAncestorSelected(entity) || MujocoSelection::IsGeomHighlightedBySelection(entity));
	};

	for (ECS::EntityHandle handle : m_Registry.view<StaticMeshComponent>())
	{
		const StaticMeshComponent& component = m_Registry.get<StaticMeshComponent>(handle);
		if (!component.Visible)
			continue;
		const StaticMeshAssets assets = FetchStaticMesh(component.StaticMesh, path == SceneRenderPath::Edit);
		if (!assets.Mesh)
			continue;
		const Entity entity(handle, this);
		target.SubmitStaticMesh(assets.Mesh, assets.Source, component.MaterialTable, GetWorldSpaceTransformMatrix(entity), selected(entity));
	}

	for (ECS::EntityHandle handle : m_Registry.view<TileRendererComponent>())
		SubmitTiles(target, Entity(handle, this));

	for (ECS::EntityHandle handle : m_Registry.view<SubmeshComponent>())
	{
		const SubmeshComponent& component = m_Registry.get<SubmeshComponent>(handle);
		if (!component.Visible)
			continue;
		const Ref<Mesh> mesh = AssetManager::GetAsset<Mesh>(component.Mesh);
		const Ref<MeshSource> source = mesh ? AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource()) : nullptr;
		if (!source)
			continue;
		const Entity entity(handle, this);
		target.SubmitMesh(mesh, source, component.SubmeshIndex, component.MaterialTable, GetWorldSpaceTransformMatrix(entity),
		                  GetModelSpaceBoneTransforms(component.BoneEntityIds, source), selected(entity));
	}
}

void Scene::SubmitTiles(SceneDrawTarget& target, Entity entity)
{
	const TileRendererComponent& tiles = entity.GetComponent<TileRendererComponent>();
	// A grid with no material table has nothing to draw its tiles with.
	if (tiles.Width == 0 || tiles.Height == 0 || tiles.Materials.empty())
		return;
	const StaticMeshAssets assets = FetchStaticMesh(tiles.StaticMesh, true);
	if (!assets.Mesh)
		return;
	const glm::mat4 world = GetWorldSpaceTransformMatrix(entity);
	for (uint32_t z = 0; z < tiles.Height; ++z)
	{
		for (uint32_t x = 0; x < tiles.Width; ++x)
		{
			// A tile past the material id list, or naming a table that does not exist, uses table 0;
			// a tile whose table is null is left out.
			const uint64_t tile = uint64_t(x) + uint64_t(z) * tiles.Width;
			size_t table = tile < tiles.MaterialIDs.size() ? tiles.MaterialIDs[tile] : 0;
			if (table >= tiles.Materials.size())
				table = 0;
			if (!tiles.Materials[table])
				continue;
			const glm::mat4 transform = glm::translate(world, glm::vec3(float(x), 0.0f, float(z)));
			target.SubmitStaticMesh(assets.Mesh, assets.Source, tiles.Materials[table], transform, false);
		}
	}
}

void Scene::Render2D(SceneDrawTarget& target, const glm::mat4& projection, const glm::mat4& view)
{
	SceneDraw2D* world = target.GetWorld2D();
	if (!world)
		return;
	world->ResetStats();
	world->BeginScene(projection * view, view, true);
	world->TargetSceneFramebuffer();

	bool screenSpaceSprites = false;
	for (ECS::EntityHandle handle : m_Registry.view<SpriteRendererComponent, TransformComponent>())
	{
		const SpriteRendererComponent& sprite = m_Registry.get<SpriteRendererComponent>(handle);
		if (sprite.ScreenSpace)
			screenSpaceSprites = true;
		else
			DrawSprite(*world, Entity(handle, this), sprite);
	}
	bool screenSpaceText = false;
	for (ECS::EntityHandle handle : m_Registry.view<TextComponent, TransformComponent>())
	{
		const TextComponent& text = m_Registry.get<TextComponent>(handle);
		if (text.ScreenSpace)
		{
			screenSpaceText = true;
			continue;
		}
		world->DrawString(text.TextString, Font::GetFontAssetForTextComponent(text), GetWorldSpaceTransformMatrix(Entity(handle, this)), text.MaxWidth,
		                  text.Color, text.LineSpacing, text.Kerning);
	}

	// Debug requests may change the line width; it is put back for the next frame below.
	const float lineWidth = world->GetLineWidth();
	world->ReplayDebugQueue();
	Render2DPhysicsDebug(target.GetSceneRenderer(), *world);
	world->EndScene();

	SceneDraw2D* screen = target.GetScreen2D();
	if (screen && (screenSpaceSprites || screenSpaceText))
	{
		screen->ResetStats();
		screen->BeginScene(target.GetScreenSpaceProjection(), glm::mat4(1.0f), true);
		screen->TargetSceneFramebuffer();
		if (screenSpaceText)
			DrawScreenSpaceText(*screen);
		if (screenSpaceSprites)
		{
			for (ECS::EntityHandle handle : m_Registry.view<SpriteRendererComponent, TransformComponent>())
			{
				const SpriteRendererComponent& sprite = m_Registry.get<SpriteRendererComponent>(handle);
				if (sprite.ScreenSpace)
					DrawSprite(*screen, Entity(handle, this), sprite);
			}
		}
		screen->EndScene();
		screen->SetLineWidth(lineWidth);
	}
	world->SetLineWidth(lineWidth);
}

void Scene::DrawScreenSpaceText(SceneDraw2D& screen)
{
	for (ECS::EntityHandle handle : m_Registry.view<TextComponent, TransformComponent>())
	{
		const TextComponent& text = m_Registry.get<TextComponent>(handle);
		if (!text.ScreenSpace)
			continue;
		const Entity entity(handle, this);
		const Ref<Font> font = Font::GetFontAssetForTextComponent(text);
		if (text.DropShadow)
		{
			// The shadow sits down and to the right of the text, just behind it, and never turns.
			const TransformComponent world = GetWorldSpaceTransform(entity);
			const float distance = text.ShadowDistance;
			const glm::vec3 offset(world.Translation.x + distance, world.Translation.y - distance, world.Translation.z + 0.01f);
			const glm::mat4 shadow = glm::scale(glm::translate(glm::mat4(1.0f), offset), world.Scale);
			screen.DrawString(text.TextString, font, shadow, text.MaxWidth, text.ShadowColor, text.LineSpacing, text.Kerning);
		}
		screen.DrawString(text.TextString, font, GetWorldSpaceTransformMatrix(entity), text.MaxWidth, text.Color, text.LineSpacing, text.Kerning);
	}
}

void Scene::DrawSprite(SceneDraw2D& batch, Entity entity, const SpriteRendererComponent& sprite)
{
	const glm::mat4 transform = GetWorldSpaceTransformMatrix(entity);
	if (sprite.Texture == 0)
		batch.DrawQuad(transform, sprite.Color);
	else if (AssetManager::IsAssetHandleValid(sprite.Texture))
		batch.DrawQuad(transform, AssetManager::GetAsset<Texture2D>(sprite.Texture), sprite.TilingFactor, sprite.Color, sprite.UVStart, sprite.UVEnd);
}

// The debug overlays of skeletons, physics colliders and MuJoCo colliders draw nothing yet.
void Scene::RenderAnimationDebug(const Ref<SceneRenderer>&, bool) {}
void Scene::RenderPhysicsDebug(const Ref<SceneRenderer>&, bool) {}
void Scene::RenderMujocoCollidersDebug(const Ref<SceneRenderer>&, bool) {}
void Scene::Render2DPhysicsDebug(const Ref<SceneRenderer>&, SceneDraw2D&) {}

} // namespace Vorna
