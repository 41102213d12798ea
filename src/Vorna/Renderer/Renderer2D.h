#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace Vorna {

// One line of a 2D batch, in world space.
struct Renderer2DLine
{
	glm::vec3 Start { 0.0f };
	glm::vec3 End { 0.0f };
	glm::vec4 Color { 1.0f };
	bool OnTop = false; // which of the two line batches: false the depth-tested one
};

struct Renderer2DCircle
{
	glm::vec3 Position { 0.0f };
	glm::vec3 Rotation { 0.0f }; // Euler angles, radians
	float Radius = 1.0f;
	glm::vec4 Color { 1.0f };
	bool OnTop = false;
};

struct Renderer2DBillboard
{
	glm::vec3 Position { 0.0f };
	glm::vec2 Size { 1.0f };
	glm::vec4 Color { 1.0f };
};

// What one batch drew, in the order it was asked for, and the line width it was drawn with.
struct Renderer2DBatch
{
	std::vector<Renderer2DLine> Lines;
	std::vector<Renderer2DCircle> Circles;
	std::vector<Renderer2DBillboard> Billboards;
	float LineWidth = 1.0f; // pixels; the width in effect when the batch ended
};

// The 2D renderer's drawing calls. So far it collects each batch's geometry and keeps the batches
// it ended, which the GPU drawing of the 2D renderer will consume; until then its readers are the
// debug overlays' tests. Main thread.
class Renderer2D : public RefCounted
{
public:
	// Starts a new batch; what was collected since the last EndScene is dropped.
	void BeginScene() { m_Current = {}; }
	// Ends the batch: it is kept with the line width now in effect.
	void EndScene();

	void DrawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color, bool onTop = false);
	void DrawCircle(const glm::vec3& position, const glm::vec3& rotation, float radius, const glm::vec4& color, bool onTop = false);
	// The transform's three axes from its origin, `length` long, red X, green Y and blue Z.
	void DrawTransform(const glm::mat4& transform, float length = 1.0f, bool onTop = false);
	void DrawQuadBillboard(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color);

	void SetLineWidth(float width) { m_LineWidth = width; }
	float GetLineWidth() const { return m_LineWidth; }

	// The geometry collected since BeginScene.
	const Renderer2DBatch& GetCurrentBatch() const { return m_Current; }
	// Every batch ended so far, oldest first.
	const std::vector<Renderer2DBatch>& GetEndedBatches() const { return m_Ended; }

private:
	Renderer2DBatch m_Current;
	std::vector<Renderer2DBatch> m_Ended;
	float m_LineWidth = 1.0f;
};

} // namespace Vorna
