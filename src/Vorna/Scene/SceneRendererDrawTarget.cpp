#include "Vorna/Scene/SceneRendererDrawTarget.h"

#include "Vorna/Renderer/DebugRenderer.h"
#include "Vorna/Renderer/Font.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Renderer2D.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/Scene.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace Vorna {

SceneRendererDraw2D::SceneRendererDraw2D(Ref<SceneRenderer> owner, Ref<Renderer2D> renderer, Ref<DebugRenderer> debugQueue)
	: m_Owner(std::move(owner)), m_Renderer(std::move(renderer)), m_DebugQueue(std::move(debugQueue))
{
}

void SceneRendererDraw2D::ResetStats()
{
	m_Renderer->ResetStats();
}

void SceneRendererDraw2D::BeginScene(const glm::mat4& viewProjection, const glm::mat4& view, bool depthTest)
{
	m_Renderer->BeginScene(viewProjection, view, depthTest);
}

void SceneRendererDraw2D::TargetSceneFramebuffer()
{
	if (const Ref<RenderPass>& composite = m_Owner->GetCompositePass())
		m_Renderer->SetTargetFramebuffer(composite->GetTargetFramebuffer());
}

void SceneRendererDraw2D::DrawQuad(const glm::mat4& transform, const glm::vec4& color)
{
	m_Renderer->DrawQuad(transform, color);
}

void SceneRendererDraw2D::DrawQuad(const glm::mat4& transform, const Ref<Texture2D>& texture, float tilingFactor, const glm::vec4& tint,
                                   const glm::vec2& uv0, const glm::vec2& uv1)
{
	m_Renderer->DrawQuad(transform, texture, tilingFactor, tint, uv0, uv1);
}

void SceneRendererDraw2D::DrawString(const std::string& text, const Ref<Font>& font, const glm::mat4& transform, float maxWidth, const glm::vec4& color,
                                     float lineSpacing, float kerning)
{
	m_Renderer->DrawString(text, font, transform, maxWidth, color, lineSpacing, kerning);
}

float SceneRendererDraw2D::GetLineWidth() const
{
	return m_Renderer->GetLineWidth();
}

void SceneRendererDraw2D::SetLineWidth(float width)
{
	m_Renderer->SetLineWidth(width);
}

void SceneRendererDraw2D::ReplayDebugQueue()
{
	if (!m_DebugQueue)
		return;
	for (const auto& request : m_DebugQueue->GetQueue())
		request(m_Renderer);
	m_DebugQueue->ClearQueue();
}

void SceneRendererDraw2D::EndScene()
{
	m_Renderer->EndScene();
}

SceneRendererDrawTarget::SceneRendererDrawTarget(Ref<SceneRenderer> renderer) : m_Renderer(std::move(renderer))
{
	if (m_Renderer->GetRenderer2D())
		m_World2D = std::make_unique<SceneRendererDraw2D>(m_Renderer, m_Renderer->GetRenderer2D(), m_Renderer->GetDebugRenderer());
	if (m_Renderer->GetScreenSpaceRenderer2D())
		m_Screen2D = std::make_unique<SceneRendererDraw2D>(m_Renderer, m_Renderer->GetScreenSpaceRenderer2D(), nullptr);
}

void SceneRendererDrawTarget::SetScene(const Ref<Scene>& scene)
{
	m_Renderer->SetScene(scene);
}

void SceneRendererDrawTarget::BeginScene(const SceneRendererCamera& camera)
{
	m_Renderer->BeginScene(camera);
}

void SceneRendererDrawTarget::SubmitStaticMesh(const Ref<StaticMesh>& staticMesh, const Ref<MeshSource>& meshSource, const Ref<MaterialTable>& materialTable,
                                               const glm::mat4& transform, bool selected)
{
	m_Renderer->SubmitStaticMesh(staticMesh, meshSource, materialTable, transform, nullptr, selected);
}

void SceneRendererDrawTarget::SubmitMesh(const Ref<Mesh>& mesh, const Ref<MeshSource>& meshSource, uint32_t submeshIndex,
                                         const Ref<MaterialTable>& materialTable, const glm::mat4& transform, const std::vector<glm::mat4>& boneTransforms,
                                         bool selected)
{
	m_Renderer->SubmitMesh(mesh, meshSource, submeshIndex, materialTable, transform, boneTransforms, nullptr, selected);
}

void SceneRendererDrawTarget::EndScene()
{
	m_Renderer->EndScene();
}

bool SceneRendererDrawTarget::HasFinalImage() const
{
	return bool(m_Renderer->GetFinalPassImage());
}

glm::mat4 SceneRendererDrawTarget::GetScreenSpaceProjection() const
{
	return glm::ortho(0.0f, float(m_Renderer->GetRenderWidth()), 0.0f, float(m_Renderer->GetRenderHeight()), -1.0f, 1.0f);
}

Ref<TextureCube> SceneRendererDrawTarget::CreatePreethamSky(float turbidity, float azimuth, float inclination)
{
	return Renderer::CreatePreethamSky(turbidity, azimuth, inclination);
}

Ref<TextureCube> SceneRendererDrawTarget::GetBlackCubeTexture()
{
	return Renderer::GetBlackCubeTexture();
}

} // namespace Vorna
