#include "Vorna/Gizmos/SilhouetteDrawer.h"

#include "Vorna/Gizmos/GizmoCamera.h"
#include "Vorna/Gizmos/GizmoShapeMath.h"

#include <imgui.h>

#include <algorithm>

namespace Vorna::Gizmos {

namespace {

float Turn(glm::vec2 a, glm::vec2 b, glm::vec2 p)
{
	return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

} // namespace

void SilhouetteDrawer::ConvexHull2D()
{
	Hull.clear();
	std::sort(Projected.begin(), Projected.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
	const auto push = [this](glm::vec2 p, size_t floor) {
		while (Hull.size() >= floor + 2 && Turn(Hull[Hull.size() - 2], Hull.back(), p) <= 0.0f)
			Hull.pop_back();
		Hull.push_back(p);
	};
	for (glm::vec2 p : Projected)
		push(p, 0);
	const size_t lower = Hull.size() - 1;
	for (size_t i = Projected.size() - 1; i-- > 0;)
		push(Projected[i], lower);
	if (!Hull.empty())
		Hull.pop_back();
}

void SilhouetteDrawer::Draw(ImDrawList* drawList, const Camera& camera, const std::vector<glm::vec3>& points, glm::vec4 color)
{
	Projected.clear();
	for (const glm::vec3& point : points)
		if (const std::optional<glm::vec2> screen = camera.ProjectToScreen(point))
			Projected.push_back(*screen);
	if (Projected.size() < 3)
		return;
	ConvexHull2D();
	if (Hull.size() < 3)
		return;
	static_assert(sizeof(glm::vec2) == sizeof(ImVec2));
	drawList->AddConvexPolyFilled(reinterpret_cast<const ImVec2*>(Hull.data()), static_cast<int>(Hull.size()), ShapeMath::PackColor(color));
}

} // namespace Vorna::Gizmos
