#pragma once

#include "Vorna/Scene/SceneDrawTarget.h"

#include <memory>

namespace Vorna {

class Renderer2D;
class DebugRenderer;

// A 2D batch of a scene renderer: one of its two Renderer2Ds, aimed at its composite framebuffer.
class SceneRendererDraw2D final : public SceneDraw2D
{
public:
	// `debugQueue` is replayed by ReplayDebugQueue; null for the screen-space batch.
	SceneRendererDraw2D(Ref<SceneRenderer> owner, Ref<Renderer2D> renderer, Ref<DebugRenderer> debugQueue);

	void ResetStats() override;
	void BeginScene(const glm::mat4& viewProjection, const glm::mat4& view, bool depthTest) override;
	void TargetSceneFramebuffer() override;
	void DrawQuad(const glm::mat4& transform, const glm::vec4& color) override;
	void DrawQuad(const glm::mat4& transform, const Ref<Texture2D>& texture, float tilingFactor, const glm::vec4& tint, const glm::vec2& uv0,
	              const glm::vec2& uv1) override;
	void DrawString(const std::string& text, const Ref<Font>& font, const glm::mat4& transform, float maxWidth, const glm::vec4& color, float lineSpacing,
	                float kerning) override;
	float GetLineWidth() const override;
	void SetLineWidth(float width) override;
	void ReplayDebugQueue() override;
	void EndScene() override;

private:
	Ref<SceneRenderer> m_Owner;
	Ref<Renderer2D> m_Renderer;
	Ref<DebugRenderer> m_DebugQueue;
};

// The scene renderer as the target of a scene's render paths.
class SceneRendererDrawTarget final : public SceneDrawTarget
{
public:
	explicit SceneRendererDrawTarget(Ref<SceneRenderer> renderer);

	void SetScene(const Ref<Scene>& scene) override;
	void BeginScene(const SceneRendererCamera& camera) override;
	void SubmitStaticMesh(const Ref<StaticMesh>& staticMesh, const Ref<MeshSource>& meshSource, const Ref<MaterialTable>& materialTable,
	                      const glm::mat4& transform, bool selected) override;
	void SubmitMesh(const Ref<Mesh>& mesh, const Ref<MeshSource>& meshSource, uint32_t submeshIndex, const Ref<MaterialTable>& materialTable,
	                const glm::mat4& transform, const std::vector<glm::mat4>& boneTransforms, bool selected) override;
	void EndScene() override;
	bool HasFinalImage() const override;
	SceneDraw2D* GetWorld2D() override { return m_World2D.get(); }
	SceneDraw2D* GetScreen2D() override { return m_Screen2D.get(); }
	glm::mat4 GetScreenSpaceProjection() const override;
	Ref<TextureCube> CreatePreethamSky(float turbidity, float azimuth, float inclination) override;
	Ref<TextureCube> GetBlackCubeTexture() override;
	Ref<SceneRenderer> GetSceneRenderer() const override { return m_Renderer; }

private:
	Ref<SceneRenderer> m_Renderer;
	std::unique_ptr<SceneRendererDraw2D> m_World2D;  // null without a graphics device
	std::unique_ptr<SceneRendererDraw2D> m_Screen2D;
};

} // namespace Vorna
