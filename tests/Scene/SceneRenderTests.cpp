#include "Vorna/Scene/Scene.h"

#include "Vorna/Editor/EditorCamera.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/SceneDrawTarget.h"

#include "RecordingDrawTarget.h"
#include "SceneTestSupport.h"
#include "Support/FakeAssetManager.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Vorna {

namespace {

// An asset manager whose asynchronous answers can be held back, as for assets still loading.
class LoadingAssetManager : public TestSupport::FakeAssetManager
{
public:
	std::set<AssetHandle> Loading;
	AsyncAssetResult<Asset> GetAssetAsync(AssetHandle handle) override
	{
		return { Loading.contains(handle) ? nullptr : GetAsset(handle), !Loading.contains(handle) };
	}
};

// A scene drawn into a recording target, with one static mesh and one skinned mesh asset known to
// the project's asset manager, and an editor camera.
class SceneRenderTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		m_Assets = Ref<LoadingAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		Submesh submesh;
		Source = Ref<MeshSource>::Create(std::vector<Vertex>{}, std::vector<Index>{}, std::vector<Submesh>{ submesh });
		Source->Handle = UUID();
		m_Assets->Known[Source->Handle] = Source;
		Cube = Ref<StaticMesh>::Create(Source->Handle, false);
		Cube->Handle = UUID();
		m_Assets->Known[Cube->Handle] = Cube;
		Skinned = Ref<Mesh>::Create(Source->Handle);
		Skinned->Handle = UUID();
		m_Assets->Known[Skinned->Handle] = Skinned;
	}

	void TearDown() override
	{
		SelectionManager::DeselectAll();
		m_Scene = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		SceneFixture::TearDown();
	}

	// Draws one frame along `path` into a fresh recorder.
	TestSupport::RecordingDrawTarget Draw(SceneRenderPath path, Scene* scene = nullptr)
	{
		Scene& drawn = scene ? *scene : GetScene();
		TestSupport::RecordingDrawTarget target;
		DrawInto(target, path, drawn);
		return target;
	}

	void DrawInto(TestSupport::RecordingDrawTarget& target, SceneRenderPath path, Scene& scene)
	{
		switch (path)
		{
			case SceneRenderPath::Play:
				scene.OnRenderRuntime(target);
				break;
			case SceneRenderPath::Edit:
				scene.OnRenderEditor(target, m_EditorCamera);
				break;
			case SceneRenderPath::Simulate:
				scene.OnRenderSimulation(target, m_EditorCamera);
				break;
		}
	}

	Entity AddCamera(Scene& scene)
	{
		Entity camera = scene.CreateEntity("Camera");
		camera.AddComponent<CameraComponent>().Camera.SetPerspective(45.0f, 0.5f, 200.0f);
		scene.SetViewportBounds(0, 0, 64, 32);
		return camera;
	}

	Entity AddStaticMesh(Entity parent = {})
	{
		Entity entity = GetScene().CreateChildEntity(parent, "Mesh");
		entity.AddComponent<StaticMeshComponent>().StaticMesh = Cube->Handle;
		return entity;
	}

	Ref<LoadingAssetManager> m_Assets;
	Ref<MeshSource> Source;
	Ref<StaticMesh> Cube;
	Ref<Mesh> Skinned;
	EditorCamera m_EditorCamera{ 60.0f, 64.0f, 32.0f, 0.25f, 500.0f };
};

constexpr SceneRenderPath AllPaths[] = { SceneRenderPath::Play, SceneRenderPath::Edit, SceneRenderPath::Simulate };

const char* Name(SceneRenderPath path)
{
	return path == SceneRenderPath::Play ? "play" : path == SceneRenderPath::Edit ? "edit" : "simulate";
}

} // namespace

// --- Light gathering -----------------------------------------------------------------------------

TEST_F(SceneRenderTest, WithoutLightsEveryPathHandsOverDefaultSlotsAndTheBlackEnvironment)
{
	AddCamera(GetScene());
	const size_t memoryAssets = m_Assets->MemoryAssets.size();
	for (SceneRenderPath path : AllPaths)
	{
		const TestSupport::RecordingDrawTarget frame = Draw(path);
		for (const DirectionalLight& slot : frame.Lights.DirectionalLights)
		{
			EXPECT_EQ(slot.Direction, glm::vec3(0.0f)) << Name(path);
			EXPECT_EQ(slot.Radiance, glm::vec3(0.0f));
			EXPECT_EQ(slot.Intensity, 0.0f);
			EXPECT_EQ(slot.ShadowAmount, 1.0f);
			EXPECT_TRUE(slot.CastShadows);
		}
		EXPECT_TRUE(frame.Lights.PointLights.empty() && frame.Lights.SpotLights.empty() && frame.Lights.AreaLights.empty());
		ASSERT_TRUE(frame.SceneEnvironment) << Name(path);
		EXPECT_EQ(frame.EnvironmentIntensity, 0.0f);
		EXPECT_EQ(frame.EnvironmentRotation, 0.0f);
		EXPECT_EQ(frame.SkyboxLod, 1.0f);
		EXPECT_EQ(frame.SkiesBuilt, 0u);
	}
	EXPECT_EQ(m_Assets->MemoryAssets.size(), memoryAssets) << "the black environment is made for the frame, never registered";
}

TEST_F(SceneRenderTest, DirectionalLightsFollowTheirOwnTransformAndFillAtMostFourSlots)
{
	AddCamera(GetScene());
	Entity parent = GetScene().CreateEntity("Turned");
	parent.GetComponent<TransformComponent>().SetRotation(glm::angleAxis(1.2f, glm::vec3(0.0f, 0.0f, 1.0f)));
	Entity sun = GetScene().CreateChildEntity(parent, "Sun");
	DirectionalLightComponent& light = sun.AddComponent<DirectionalLightComponent>();
	light.Radiance = { 1.0f, 0.5f, 0.25f };
	light.Intensity = 3.0f;
	light.ShadowAmount = 0.5f;
	light.CastShadows = false;

	const DirectionalLight only = Draw(SceneRenderPath::Play).Lights.DirectionalLights[0];
	TestSupport::ExpectNear(only.Direction, -glm::vec3(1.0f) / std::sqrt(3.0f));
	EXPECT_EQ(only.Radiance, light.Radiance);
	EXPECT_EQ(only.Intensity, 3.0f);
	EXPECT_EQ(only.ShadowAmount, 0.5f);
	EXPECT_FALSE(only.CastShadows);

	// Five lights: the first four in the registry's order fill the slots; play reports the rest.
	for (int extra = 2; extra <= 5; ++extra)
		GetScene().CreateEntity("Sun").AddComponent<DirectionalLightComponent>().Intensity = float(extra);
	std::vector<float> groupOrder;
	for (ECS::EntityHandle handle : GetScene().GetAllEntitiesWith<DirectionalLightComponent, TransformComponent>())
		groupOrder.push_back(GetScene().GetRegistry().get<DirectionalLightComponent>(handle).Intensity);
	ASSERT_EQ(groupOrder.size(), 5u);
	const std::string message = "More than 4 directional lights in scene!";
	for (SceneRenderPath path : AllPaths)
	{
		const size_t before = CountOccurrences(ReadCoreLog(), message);
		const TestSupport::RecordingDrawTarget frame = Draw(path);
		for (size_t slot = 0; slot < 4; ++slot)
			EXPECT_EQ(frame.Lights.DirectionalLights[slot].Intensity, groupOrder[slot]) << Name(path) << " slot " << slot;
		EXPECT_EQ(CountOccurrences(ReadCoreLog(), message), before + (path == SceneRenderPath::Play ? 1u : 0u)) << Name(path);
	}
}

TEST_F(SceneRenderTest, AreaLightShapesGiveTheirExtentsAndShapeFlags)
{
	struct Case
	{
		AreaLightShape Shape;
		bool TwoSided;
		float Width, Height, Radius, Length;
		float ExpectedWidth, ExpectedHeight;
		uint32_t ExpectedFlags;
	};
	const Case cases[] = {
		{ AreaLightShape::Rectangle, true, 2.0f, 3.0f, 0.4f, 9.0f, 2.0f, 3.0f, 1u },
		{ AreaLightShape::Disk, false, 2.0f, 3.0f, 0.4f, 9.0f, 0.8f, 0.8f, 2u },
		{ AreaLightShape::Sphere, false, 2.0f, 3.0f, 0.4f, 9.0f, 0.8f, 0.8f, 5u },
		{ AreaLightShape::Tube, false, 2.0f, 3.0f, 0.25f, 3.0f, 3.0f, 0.5f, 7u },
	};
	for (const Case& c : cases)
	{
		Ref<Scene> scene = Ref<Scene>::Create("Area");
		AddCamera(*scene);
		Entity entity = scene->CreateEntity("Panel");
		entity.GetComponent<TransformComponent>().SetRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f)));
		AreaLightComponent& light = entity.AddComponent<AreaLightComponent>();
		light.Shape = c.Shape;
		light.TwoSided = c.TwoSided;
		light.Width = c.Width;
		light.Height = c.Height;
		light.Radius = c.Radius;
		light.Length = c.Length;

		const TestSupport::RecordingDrawTarget frame = Draw(SceneRenderPath::Play, scene.Raw());
		ASSERT_EQ(frame.Lights.AreaLights.size(), 1u);
		const AreaLight& record = frame.Lights.AreaLights[0];
		const int shape = int(c.Shape);
		EXPECT_FLOAT_EQ(record.SizeX, c.ExpectedWidth) << "shape " << shape;
		EXPECT_FLOAT_EQ(record.SizeY, c.ExpectedHeight) << "shape " << shape;
		EXPECT_EQ(record.Flags, c.ExpectedFlags) << "shape " << shape;
		TestSupport::ExpectNear(record.AxisX, { 0.0f, 1.0f, 0.0f });
		TestSupport::ExpectNear(record.AxisY, { -1.0f, 0.0f, 0.0f });
	}
}

TEST_F(SceneRenderTest, EachPathTakesLightPositionsFromItsOwnTransformSource)
{
	AddCamera(GetScene());
	Entity parent = GetScene().CreateEntity("Moved");
	parent.GetComponent<TransformComponent>().Translation = { 10.0f, 0.0f, 0.0f };
	parent.GetComponent<TransformComponent>().SetRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
	const auto child = [&](const char* name, bool rigidBody) {
		Entity entity = GetScene().CreateChildEntity(parent, name);
		entity.GetComponent<TransformComponent>().Translation = { 0.0f, 1.0f, 0.0f };
		if (rigidBody)
			entity.AddComponent<RigidBodyComponent>();
		return entity;
	};
	child("Bulb", true).AddComponent<PointLightComponent>();
	child("BodySpot", true).AddComponent<SpotLightComponent>().Range = 1.0f;
	child("Spot", false).AddComponent<SpotLightComponent>().Range = 2.0f;
	child("Panel", true).AddComponent<AreaLightComponent>();

	const glm::vec3 world{ 10.0f, 1.0f, 0.0f };
	const glm::vec3 local{ 0.0f, 1.0f, 0.0f };
	struct Expected
	{
		SceneRenderPath Path;
		glm::vec3 Point, BodySpot, Spot, Area;
	};
	const Expected table[] = {
		{ SceneRenderPath::Play, world, world, world, world },
		{ SceneRenderPath::Edit, world, local, world, local },
		{ SceneRenderPath::Simulate, local, local, world, local },
	};
	for (const Expected& row : table)
	{
		const TestSupport::RecordingDrawTarget frame = Draw(row.Path);
		SCOPED_TRACE(Name(row.Path));
		ASSERT_EQ(frame.Lights.PointLights.size(), 1u);
		ASSERT_EQ(frame.Lights.SpotLights.size(), 2u);
		ASSERT_EQ(frame.Lights.AreaLights.size(), 1u);
		TestSupport::ExpectNear(frame.Lights.PointLights[0].Position, row.Point);
		EXPECT_EQ(frame.Lights.PointLights[0].ShadowIndex, -1);
		for (const SpotLight& spot : frame.Lights.SpotLights)
		{
			const bool body = spot.Range == 1.0f;
			TestSupport::ExpectNear(spot.Position, body ? row.BodySpot : row.Spot);
			// The parent's quarter turn about Y reaches the direction wherever it reaches the position.
			const bool turned = (body ? row.BodySpot : row.Spot) == world;
			TestSupport::ExpectNear(spot.Direction, turned ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::vec3(1.0f, 0.0f, 0.0f));
			EXPECT_EQ(spot.ShadowIndex, 0);
			EXPECT_EQ(spot.ShadowAtlasScale, 0.5f);
		}
		TestSupport::ExpectNear(frame.Lights.AreaLights[0].Position, row.Area);
	}
}

TEST_F(SceneRenderTest, TheDynamicSkyIsBuiltOnceAndTheLastSkyLightDecides)
{
	AddCamera(GetScene());
	SkyLightComponent& sky = GetScene().CreateEntity("Sky").AddComponent<SkyLightComponent>();
	sky.Intensity = 0.7f;
	sky.Lod = 2.0f;
	sky.Rotation = 0.3f;

	TestSupport::RecordingDrawTarget target;
	DrawInto(target, SceneRenderPath::Edit, GetScene());
	const UUID built = sky.EnvironmentMap;
	ASSERT_NE(uint64_t(built), 0u);
	EXPECT_TRUE(m_Assets->IsMemoryAsset(built));
	EXPECT_EQ(target.SceneEnvironment, m_Assets->GetAsset(built));
	EXPECT_EQ(target.EnvironmentIntensity, 0.7f);
	EXPECT_EQ(target.SkyboxLod, 2.0f);
	EXPECT_EQ(target.EnvironmentRotation, 0.3f);

	sky.TurbidityAzimuthInclination = { 8.0f, 1.0f, 0.5f };
	DrawInto(target, SceneRenderPath::Play, GetScene());
	DrawInto(target, SceneRenderPath::Simulate, GetScene());
	EXPECT_EQ(target.SkiesBuilt, 1u) << "the handle stays valid: no rebuild";
	EXPECT_EQ(sky.EnvironmentMap, built);

	// A second sky light without an environment and without the sky model: being last in the
	// registry's order it decides, and its missing environment falls back to black.
	SkyLightComponent& second = GetScene().CreateEntity("Dusk").AddComponent<SkyLightComponent>();
	second.DynamicSky = false;
	second.Intensity = 0.2f;
	std::vector<float> order;
	for (ECS::EntityHandle handle : GetScene().GetAllEntitiesWith<SkyLightComponent, TransformComponent>())
		order.push_back(GetScene().GetRegistry().get<SkyLightComponent>(handle).Intensity);
	DrawInto(target, SceneRenderPath::Edit, GetScene());
	if (order.back() == 0.2f)
	{
		EXPECT_EQ(target.EnvironmentIntensity, 0.0f) << "the black fallback";
		EXPECT_EQ(target.SkyboxLod, 1.0f);
	}
	else
		EXPECT_EQ(target.EnvironmentIntensity, 0.7f);
	EXPECT_EQ(target.SkiesBuilt, 1u);
}

// --- Render paths --------------------------------------------------------------------------------

TEST_F(SceneRenderTest, PlayDrawsFromTheLastPrimaryCameraWithItsProjection)
{
	Entity first = AddCamera(GetScene());
	Entity second = AddCamera(GetScene());
	Entity idle = AddCamera(GetScene());
	idle.GetComponent<CameraComponent>().Primary = false;
	second.GetComponent<TransformComponent>().Translation = { 1.0f, 2.0f, 3.0f };
	EXPECT_EQ(GetScene().GetMainCameraEntity(), second);

	TestSupport::RecordingDrawTarget frame = Draw(SceneRenderPath::Play);
	EXPECT_THAT(frame.Calls, testing::ElementsAre("SetScene", "BeginScene", "EndScene"));
	EXPECT_NEAR(frame.Camera.FOV, 0.785398f, 1e-6f);
	EXPECT_EQ(frame.Camera.Near, 0.5f);
	EXPECT_EQ(frame.Camera.Far, 200.0f);
	EXPECT_FALSE(frame.Camera.IsOrthographic);
	EXPECT_EQ(frame.Camera.ViewMatrix, glm::inverse(GetScene().GetWorldSpaceTransformMatrix(second)));
	const SceneCamera& used = second.GetComponent<CameraComponent>().Camera;
	EXPECT_EQ(frame.Camera.Camera.GetProjectionMatrix(), used.GetProjectionMatrix());
	EXPECT_EQ(used.GetViewportBounds().Right, 64) << "fitted to the stored viewport bounds";
	EXPECT_EQ(frame.World2D.ViewProjection, used.GetProjectionMatrix() * frame.Camera.ViewMatrix);

	SceneCamera& flat = second.GetComponent<CameraComponent>().Camera;
	flat.SetOrthographic(10.0f, -3.0f, 30.0f);
	frame = Draw(SceneRenderPath::Play);
	EXPECT_TRUE(frame.Camera.IsOrthographic);
	EXPECT_EQ(frame.Camera.FOV, 0.0f);
	EXPECT_EQ(frame.Camera.Near, -3.0f);
	EXPECT_EQ(frame.Camera.Far, 30.0f);
	(void)first;

	// The editor camera's own values while editing.
	frame = Draw(SceneRenderPath::Edit);
	EXPECT_EQ(frame.Camera.ViewMatrix, m_EditorCamera.GetViewMatrix());
	EXPECT_EQ(frame.Camera.Near, 0.25f);
	EXPECT_EQ(frame.Camera.Far, 500.0f);
	EXPECT_NEAR(frame.Camera.FOV, glm::radians(60.0f), 1e-6f);
}

TEST_F(SceneRenderTest, PlayWithoutAPrimaryCameraWarnsAndSubmitsNothing)
{
	AddStaticMesh();
	AddCamera(GetScene()).GetComponent<CameraComponent>().Primary = false;
	const std::string warning = "[Scene] Scene Test has no active camera";
	const size_t before = CountOccurrences(ReadCoreLog(), warning);

	const TestSupport::RecordingDrawTarget frame = Draw(SceneRenderPath::Play);

	EXPECT_TRUE(frame.Calls.empty());
	EXPECT_TRUE(frame.StaticMeshes.empty());
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), warning), before + 1);
	EXPECT_FALSE(GetScene().GetMainCameraEntity());
}

TEST_F(SceneRenderTest, TilesAreSubmittedRowByRowWithTheirMaterialTables)
{
	AddCamera(GetScene());
	Entity floor = GetScene().CreateEntity("Floor");
	floor.GetComponent<TransformComponent>().Translation = { 5.0f, 0.0f, 0.0f };
	TileRendererComponent& tiles = floor.AddComponent<TileRendererComponent>();
	tiles.StaticMesh = Cube->Handle;
	tiles.Width = 2;
	tiles.Height = 3;
	tiles.Materials = { Ref<MaterialTable>::Create(1u), Ref<MaterialTable>::Create(1u), Ref<MaterialTable>::Create(1u) };
	tiles.MaterialIDs = { 0, 1, 2, 7, 1 }; // one id short of six tiles

	TestSupport::RecordingDrawTarget frame = Draw(SceneRenderPath::Edit);
	ASSERT_EQ(frame.StaticMeshes.size(), 6u);
	const glm::vec3 offsets[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, { 1, 0, 1 }, { 0, 0, 2 }, { 1, 0, 2 } };
	const size_t tables[] = { 0, 1, 2, 0, 1, 0 }; // id 7 of three tables and the missing id use table 0
	for (size_t tile = 0; tile < 6; ++tile)
	{
		EXPECT_EQ(glm::vec3(frame.StaticMeshes[tile].Transform[3]), glm::vec3(5.0f, 0.0f, 0.0f) + offsets[tile]) << tile;
		EXPECT_EQ(frame.StaticMeshes[tile].Table, tiles.Materials[tables[tile]]) << tile;
		EXPECT_FALSE(frame.StaticMeshes[tile].Selected);
	}

	// A null table leaves its tiles out; no tables or no width leave the grid out.
	tiles.Materials[1] = nullptr;
	EXPECT_EQ(Draw(SceneRenderPath::Play).StaticMeshes.size(), 4u);
	tiles.Materials.clear();
	EXPECT_TRUE(Draw(SceneRenderPath::Play).StaticMeshes.empty());
	tiles.Materials = { Ref<MaterialTable>::Create(1u) };
	tiles.Width = 0;
	EXPECT_TRUE(Draw(SceneRenderPath::Play).StaticMeshes.empty());
	// A grid whose mesh is still loading waits, on every path.
	tiles.Width = 2;
	m_Assets->Loading.insert(Cube->Handle);
	EXPECT_TRUE(Draw(SceneRenderPath::Play).StaticMeshes.empty());
}

TEST_F(SceneRenderTest, AStaticMeshStillLoadingIsLeftOutOnlyWhileEditing)
{
	AddCamera(GetScene());
	Entity mesh = AddStaticMesh();
	AddStaticMesh().GetComponent<StaticMeshComponent>().Visible = false;
	m_Assets->Loading.insert(Source->Handle);

	EXPECT_TRUE(Draw(SceneRenderPath::Edit).StaticMeshes.empty());
	for (SceneRenderPath path : { SceneRenderPath::Play, SceneRenderPath::Simulate })
	{
		const TestSupport::RecordingDrawTarget frame = Draw(path);
		ASSERT_EQ(frame.StaticMeshes.size(), 1u) << Name(path);
		EXPECT_EQ(frame.StaticMeshes[0].Mesh, Cube->Handle);
		EXPECT_EQ(frame.StaticMeshes[0].Table, mesh.GetComponent<StaticMeshComponent>().MaterialTable.Table);
	}
	m_Assets->Loading.clear();
	EXPECT_EQ(Draw(SceneRenderPath::Edit).StaticMeshes.size(), 1u) << "drawn from the first frame it is ready";
}

TEST_F(SceneRenderTest, AChildOfASelectedParentIsOutlinedWhileEditingAndSimulatingOnly)
{
	AddCamera(GetScene());
	Entity parent = GetScene().CreateEntity("Parent");
	parent.GetComponent<TransformComponent>().Translation = { 0.0f, 4.0f, 0.0f };
	Entity child = AddStaticMesh(parent);
	AddStaticMesh(); // not selected
	Entity skin = GetScene().CreateChildEntity(parent, "Skin");
	SubmeshComponent& submesh = skin.AddComponent<SubmeshComponent>();
	submesh.Mesh = Skinned->Handle;
	submesh.BoneEntityIds = { UUID(1), UUID(2) };
	SelectionManager::Select(GetScene().GetUUID(), parent.GetUUID());

	for (SceneRenderPath path : AllPaths)
	{
		const TestSupport::RecordingDrawTarget frame = Draw(path);
		const bool outlined = path != SceneRenderPath::Play;
		ASSERT_EQ(frame.StaticMeshes.size(), 2u) << Name(path);
		size_t selected = 0;
		for (const auto& submission : frame.StaticMeshes)
		{
			selected += submission.Selected ? 1 : 0;
			if (submission.Selected)
				EXPECT_EQ(submission.Transform, GetScene().GetWorldSpaceTransformMatrix(child));
		}
		EXPECT_EQ(selected, outlined ? 1u : 0u) << Name(path);
		ASSERT_EQ(frame.Meshes.size(), 1u);
		EXPECT_EQ(frame.Meshes[0].Selected, outlined) << Name(path);
		EXPECT_EQ(frame.Meshes[0].BoneCount, 2u);
		EXPECT_EQ(frame.Meshes[0].Transform, GetScene().GetWorldSpaceTransformMatrix(skin));
	}
}

TEST_F(SceneRenderTest, ScreenSpaceTextDrawsItsUnturnedShadowFirst)
{
	AddCamera(GetScene());
	Entity label = GetScene().CreateEntity("Label");
	TransformComponent& transform = label.GetComponent<TransformComponent>();
	transform.Translation = { 5.0f, 6.0f, 7.0f };
	transform.Scale = { 2.0f, 2.0f, 1.0f };
	transform.SetRotation(glm::angleAxis(0.5f, glm::vec3(0.0f, 0.0f, 1.0f)));
	TextComponent& text = label.AddComponent<TextComponent>();
	text.TextString = "Score";
	text.ScreenSpace = true;
	text.DropShadow = true;
	text.ShadowDistance = 2.0f;
	text.ShadowColor = { 0.0f, 0.0f, 1.0f, 1.0f };
	TextComponent& worldText = GetScene().CreateEntity("Sign").AddComponent<TextComponent>();
	worldText.TextString = "Exit";
	worldText.DropShadow = true;
	worldText.ShadowDistance = 2.0f;

	const TestSupport::RecordingDrawTarget frame = Draw(SceneRenderPath::Play);

	ASSERT_EQ(frame.World2D.Strings.size(), 1u) << "world-space text has no shadow";
	EXPECT_EQ(frame.World2D.Strings[0].String, "Exit");
	EXPECT_THAT(frame.Screen2D.Calls, testing::ElementsAre("ResetStats", "BeginScene", "Target", "String", "String", "EndScene"));
	EXPECT_EQ(frame.Screen2D.ViewProjection, glm::mat4(2.0f)) << "the screen-space projection";
	ASSERT_EQ(frame.Screen2D.Strings.size(), 2u);
	const glm::mat4 shadow = glm::scale(glm::translate(glm::mat4(1.0f), { 7.0f, 4.0f, 7.01f }), { 2.0f, 2.0f, 1.0f });
	for (int column = 0; column < 4; ++column)
		for (int row = 0; row < 4; ++row)
			EXPECT_NEAR(frame.Screen2D.Strings[0].Transform[column][row], shadow[column][row], 1e-5f);
	EXPECT_EQ(frame.Screen2D.Strings[0].Color, text.ShadowColor);
	EXPECT_EQ(frame.Screen2D.Strings[1].Transform, GetScene().GetWorldSpaceTransformMatrix(label));
	EXPECT_EQ(frame.Screen2D.Strings[1].Color, text.Color);
}

TEST_F(SceneRenderTest, SpritesAndTheLineWidthAfterDebugCommands)
{
	AddCamera(GetScene());
	GetScene().CreateEntity("Flat").AddComponent<SpriteRendererComponent>();
	GetScene().CreateEntity("Stale").AddComponent<SpriteRendererComponent>().Texture = UUID(4242);
	GetScene().CreateEntity("Hud").AddComponent<SpriteRendererComponent>().ScreenSpace = true;

	TestSupport::RecordingDrawTarget frame = Draw(SceneRenderPath::Edit);
	EXPECT_THAT(frame.World2D.Calls, testing::ElementsAre("ResetStats", "BeginScene", "Target", "Quad", "Debug", "EndScene"));
	EXPECT_EQ(frame.World2D.LineWidth, 2.0f) << "the debug commands' width does not leak into the next frame";
	EXPECT_THAT(frame.Screen2D.Calls, testing::ElementsAre("ResetStats", "BeginScene", "Target", "Quad", "EndScene"));
	EXPECT_EQ(frame.Screen2D.LineWidth, 2.0f);

	// Without a final image the 3D frame still ends, and no 2D batch starts.
	TestSupport::RecordingDrawTarget early;
	early.FinalImage = false;
	GetScene().OnRenderEditor(early, m_EditorCamera);
	EXPECT_THAT(early.Calls, testing::ElementsAre("SetScene", "BeginScene", "EndScene"));
	EXPECT_TRUE(early.World2D.Calls.empty());
	EXPECT_TRUE(early.Screen2D.Calls.empty());
}

} // namespace Vorna
