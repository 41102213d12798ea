#include "Vorna/Renderer/DebugRenderer.h"

#include "Vorna/Renderer/Renderer2D.h"

namespace Vorna {

void DebugRenderer::DrawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color, bool onTop)
{
	m_RenderQueue.emplace_back([start, end, color, onTop](Ref<Renderer2D> renderer) { renderer->DrawLine(start, end, color, onTop); });
}

void DebugRenderer::DrawCircle(const glm::vec3& position, const glm::vec3& rotation, float radius, const glm::vec4& color, bool onTop)
{
	m_RenderQueue.emplace_back(
		[position, rotation, radius, color, onTop](Ref<Renderer2D> renderer) { renderer->DrawCircle(position, rotation, radius, color, onTop); });
}

void DebugRenderer::DrawTransform(const glm::mat4& transform, float length, bool onTop)
{
	m_RenderQueue.emplace_back([transform, length, onTop](Ref<Renderer2D> renderer) { renderer->DrawTransform(transform, length, onTop); });
}

void DebugRenderer::DrawQuadBillboard(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color)
{
	m_RenderQueue.emplace_back([position, size, color](Ref<Renderer2D> renderer) { renderer->DrawQuadBillboard(position, size, color); });
}

void DebugRenderer::SetLineWidth(float width)
{
	m_RenderQueue.emplace_back([width](Ref<Renderer2D> renderer) { renderer->SetLineWidth(width); });
}

void DebugRenderer::Replay(const Ref<Renderer2D>& renderer, const std::function<void(Renderer2D&)>& finishBatch)
{
	const float lineWidth = renderer->GetLineWidth();
	for (auto& request : m_RenderQueue)
		request(renderer);
	ClearQueue();
	if (finishBatch)
		finishBatch(*renderer);
	renderer->EndScene();
	renderer->SetLineWidth(lineWidth);
}

} // namespace Vorna
