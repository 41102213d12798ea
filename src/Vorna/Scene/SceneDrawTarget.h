#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

class Font;
class Mesh;
class MeshSource;
class MaterialTable;
class Scene;
class SceneRenderer;
class StaticMesh;
class Texture2D;
class TextureCube;
struct SceneRendererCamera;

// Which of the three ways a scene is drawn: from a camera entity while playing, or from the
// editor camera while editing or simulating. Lights, asset fetches and selection differ by path.
enum class SceneRenderPath : uint8_t
{
	Play = 0,
	Edit = 1,
	Simulate = 2
};

// One of the two 2D batches a scene draws after its 3D frame: world-space sprites, text and debug
// shapes, or screen-space sprites and text.
class SceneDraw2D
{
public:
	virtual ~SceneDraw2D() = default;

	virtual void ResetStats() = 0;
	virtual void BeginScene(const glm::mat4& viewProjection, const glm::mat4& view, bool depthTest) = 0;
	// Aims the batch at the framebuffer the scene's 3D frame ends in.
	virtual void TargetSceneFramebuffer() = 0;
	virtual void DrawQuad(const glm::mat4& transform, const glm::vec4& color) = 0;
	virtual void DrawQuad(const glm::mat4& transform, const Ref<Texture2D>& texture, float tilingFactor, const glm::vec4& tint, const glm::vec2& uv0,
	                      const glm::vec2& uv1) = 0;
	virtual void DrawString(const std::string& text, const Ref<Font>& font, const glm::mat4& transform, float maxWidth, const glm::vec4& color,
	                        float lineSpacing, float kerning) = 0;
	virtual float GetLineWidth() const = 0;
	virtual void SetLineWidth(float width) = 0;
	// Runs the debug shapes queued for this view into the batch, in queue order, and empties the
	// queue. Debug requests may change the line width.
	virtual void ReplayDebugQueue() = 0;
	virtual void EndScene() = 0;
};

// What a scene's render paths fill each frame. The scene renderer is the real one
// (SceneRendererDrawTarget); tests record the calls instead. Main thread.
class SceneDrawTarget
{
public:
	virtual ~SceneDrawTarget() = default;

	virtual void SetScene(const Ref<Scene>& scene) = 0;
	virtual void BeginScene(const SceneRendererCamera& camera) = 0;
	virtual void SubmitStaticMesh(const Ref<StaticMesh>& staticMesh, const Ref<MeshSource>& meshSource, const Ref<MaterialTable>& materialTable,
	                              const glm::mat4& transform, bool selected) = 0;
	virtual void SubmitMesh(const Ref<Mesh>& mesh, const Ref<MeshSource>& meshSource, uint32_t submeshIndex, const Ref<MaterialTable>& materialTable,
	                        const glm::mat4& transform, const std::vector<glm::mat4>& boneTransforms, bool selected) = 0;
	virtual void EndScene() = 0;
	// False while the renderer's resources do not exist yet: the 2D batches are skipped then.
	virtual bool HasFinalImage() const = 0;

	// Null when the target has no such batch.
	virtual SceneDraw2D* GetWorld2D() = 0;
	virtual SceneDraw2D* GetScreen2D() = 0;
	// Pixels, origin at the bottom left, depth -1 to 1.
	virtual glm::mat4 GetScreenSpaceProjection() const = 0;

	// Sky maps for light gathering: the sky model baked into a cube map, and the black cube.
	virtual Ref<TextureCube> CreatePreethamSky(float turbidity, float azimuth, float inclination) = 0;
	virtual Ref<TextureCube> GetBlackCubeTexture() = 0;

	// The scene renderer behind the target, for the debug overlays; null when there is none.
	virtual Ref<SceneRenderer> GetSceneRenderer() const = 0;
};

} // namespace Vorna
