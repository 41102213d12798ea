#include "Vorna/Renderer/Renderer2D.h"

namespace Vorna {

void Renderer2D::EndScene()
{
	m_Current.LineWidth = m_LineWidth;
	m_Ended.push_back(std::move(m_Current));
	m_Current = {};
}

void Renderer2D::DrawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color, bool onTop)
{
	m_Current.Lines.push_back({ start, end, color, onTop });
}

void Renderer2D::DrawCircle(const glm::vec3& position, const glm::vec3& rotation, float radius, const glm::vec4& color, bool onTop)
{
	m_Current.Circles.push_back({ position, rotation, radius, color, onTop });
}

void Renderer2D::DrawTransform(const glm::mat4& transform, float length, bool onTop)
{
	const glm::vec3 origin = transform * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
	DrawLine(origin, transform * glm::vec4(length, 0.0f, 0.0f, 1.0f), { 1.0f, 0.0f, 0.0f, 1.0f }, onTop);
	DrawLine(origin, transform * glm::vec4(0.0f, length, 0.0f, 1.0f), { 0.0f, 1.0f, 0.0f, 1.0f }, onTop);
	DrawLine(origin, transform * glm::vec4(0.0f, 0.0f, length, 1.0f), { 0.0f, 0.0f, 1.0f, 1.0f }, onTop);
}

void Renderer2D::DrawQuadBillboard(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color)
{
	m_Current.Billboards.push_back({ position, size, color });
}

} // namespace Vorna
