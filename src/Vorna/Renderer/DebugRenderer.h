#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace Vorna {

class Renderer2D;

// Debug geometry asked for anywhere during a frame, without a 2D renderer at hand: each request
// is kept, with a copy of its arguments, until the scene's next draw replays the queue into its
// 2D batch. Requests and the replay: main thread.
class DebugRenderer : public RefCounted
{
public:
	using RenderQueue = std::vector<std::function<void(Ref<Renderer2D>)>>;

	// The flag picks the 2D renderer's line batch (true: drawn over the scene).
	void DrawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color = glm::vec4(1.0f), bool onTop = false);
	void DrawCircle(const glm::vec3& position, const glm::vec3& rotation, float radius, const glm::vec4& color = glm::vec4(1.0f), bool onTop = false);
	void DrawTransform(const glm::mat4& transform, float length = 1.0f, bool onTop = true);
	void DrawQuadBillboard(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color = glm::vec4(1.0f));
	// Lasts for the rest of the batch the queue is replayed into.
	void SetLineWidth(float width);

	RenderQueue& GetQueue() { return m_RenderQueue; }
	// Destroys every queued request without running it.
	void ClearQueue() { m_RenderQueue.clear(); }

	// The replay of a scene draw, inside an open batch of `renderer`: runs every request in order,
	// empties the queue, lets `finishBatch` add the batch's other 2D drawing, ends the batch and
	// puts back the line width the batch began with.
	void Replay(const Ref<Renderer2D>& renderer, const std::function<void(Renderer2D&)>& finishBatch = {});

private:
	RenderQueue m_RenderQueue;
};

} // namespace Vorna
