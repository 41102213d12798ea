#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/Scene.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace Vorna {

class MaterialTable;
class MeshSource;
class StaticMesh;

// The "lit cubes" scene of the scene renderer's checks: a 20 x 0.2 x 20 floor whose top is at
// y = 0, unit cubes (red, white, green) on it at x = -2, 0, 2, a point light at (0, 2.5, 2) of
// radius 6 and a directional light along (0.3, -1, -0.3) that casts no shadow, seen from (0, 4, 8)
// looking at (0, 0.5, 0) with a 45-degree vertical field of view. Its meshes and materials are
// memory-only assets of the active project's asset manager.
class LitCubesScene
{
public:
	static constexpr glm::vec3 PointLightPosition{ 0.0f, 2.5f, 2.0f };
	static constexpr float PointLightRadius = 6.0f;
	static constexpr glm::vec3 CameraPosition{ 0.0f, 4.0f, 8.0f };
	static constexpr glm::vec3 CameraTarget{ 0.0f, 0.5f, 0.0f };
	static constexpr float VerticalFOV = 45.0f; // degrees

	LitCubesScene();

	const Ref<Scene>& GetScene() const { return m_Scene; }
	// Point light on or off (the directional light is always on).
	void SetPointLight(bool on);
	static SceneRendererCamera MakeCamera(uint32_t width, uint32_t height);
	// Where a world point lands in a width x height image: pixel column and row (row 0 at the top).
	static glm::vec2 ProjectToPixel(const glm::vec3& world, uint32_t width, uint32_t height);

	// One frame: viewport size, BeginScene, the floor and the three cubes, EndScene (and the
	// flush when the renderer was made with ManualFlush).
	void Render(SceneRenderer& renderer, uint32_t width, uint32_t height) const;
	// One frame of `copies` unit boxes in one material (a grid on the floor) instead of the fixture's
	// cubes: the instancing load.
	void RenderCopies(SceneRenderer& renderer, uint32_t width, uint32_t height, uint32_t copies) const;

	const Ref<StaticMesh>& GetCubeMesh() const { return m_Cube; }
	const Ref<MeshSource>& GetCubeSource() const { return m_CubeSource; }
	// A renderer as the checks make one: size x size, lowest shadow resolution, ambient occlusion,
	// reflections, anti-aliasing, outline and bloom off.
	static Ref<SceneRenderer> MakeCheckRenderer(Ref<Scene> scene, uint32_t size, bool manualFlush);

	// A one-slot table of an opaque material of that colour (emission as given).
	static Ref<MaterialTable> MakeMaterial(const glm::vec3& albedo, float emission = 0.0f);

private:
	void BeginFrame(SceneRenderer& renderer, uint32_t width, uint32_t height) const;
	void EndFrame(SceneRenderer& renderer) const;

	Ref<Scene> m_Scene;
	Ref<StaticMesh> m_Floor;
	Ref<MeshSource> m_FloorSource;
	Ref<StaticMesh> m_Cube;
	Ref<MeshSource> m_CubeSource;
	Ref<MaterialTable> m_FloorMaterial;
	std::vector<Ref<MaterialTable>> m_CubeMaterials; // red, white, green
};

// The final image as linear floats, four per pixel, rows from the top.
std::vector<glm::vec4> ReadFinalImage(SceneRenderer& renderer);

} // namespace Vorna
