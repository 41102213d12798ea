#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Vorna {

class Scene;

// One 2D collider a segment crosses. World units.
struct Raycast2DResult
{
	Entity HitEntity;
	glm::vec2 Point{ 0.0f };  // where the segment enters the collider
	glm::vec2 Normal{ 0.0f }; // the collider's surface normal there
	float Distance = 0.0f;    // from the segment's start to Point
};

// Queries over a running scene's Box2D world. Main thread.
class Physics2D
{
public:
	// Every 2D collider the segment from `start` to `end` crosses, in Box2D's order (not sorted by
	// distance). Empty for a scene without a running 2D world; colliders whose entity is gone are skipped.
	static std::vector<Raycast2DResult> Raycast(const Ref<Scene>& scene, const glm::vec2& start, const glm::vec2& end);
};

} // namespace Vorna
