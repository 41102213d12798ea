#include "Vorna/Physics/Physics2D.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsWorldComponents.h"
#include "Vorna/Scene/Scene.h"

#include <box2d/box2d.h>

#include <glm/geometric.hpp>

namespace Vorna {

namespace {

// Reports every fixture along the whole segment: returning 1 keeps the segment's full length.
class RayCastCallback : public b2RayCastCallback
{
public:
	RayCastCallback(const Ref<Scene>& scene, std::vector<Raycast2DResult>& results, const glm::vec2& start, const glm::vec2& end)
		: m_Scene(scene), m_Results(results), m_Length(glm::length(end - start)) {}

	float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
	{
		const UUID id = UUID(uint64_t(fixture->GetBody()->GetUserData().pointer));
		Entity entity = m_Scene->TryGetEntityWithUUID(id);
		if (entity)
			m_Results.push_back({ entity, { point.x, point.y }, { normal.x, normal.y }, fraction * m_Length });
		return 1.0f;
	}

private:
	Ref<Scene> m_Scene;
	std::vector<Raycast2DResult>& m_Results;
	float m_Length;
};

} // namespace

std::vector<Raycast2DResult> Physics2D::Raycast(const Ref<Scene>& scene, const glm::vec2& start, const glm::vec2& end)
{
	std::vector<Raycast2DResult> results;
	if (!scene)
		return results;
	const Box2DWorldComponent* component = scene->GetSceneEntity().TryGetComponent<Box2DWorldComponent>();
	if (!component || !component->World)
		return results;
	// Box2D asserts on a segment of no length; it crosses nothing.
	if (glm::length(end - start) <= 0.0f)
		return results;
	RayCastCallback callback(scene, results, start, end);
	component->World->RayCast(&callback, b2Vec2(start.x, start.y), b2Vec2(end.x, end.y));
	return results;
}

} // namespace Vorna
